/*
 * Runs the banner component in the scene at build index 1 and watches it from outside, through the
 * sprite on its image, its current url and the links opened on the device. Pictures and links are
 * parallel lists in which entry i of one belongs to entry i of the other. The names carry that
 * index, so a test can tell from a picture which link must go with it. The last test runs the
 * content check of the component type instead of the clock.
 */
#include "menus/NativeAddCross.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gui/Image.h"
#include "engine/scene/ComponentType.h"
#include "menus/MenuWorld.h"

namespace test {
namespace {

// The cross-promotion banner on an image of the menu scene.
class NativeAddCrossTest : public MenuWorld {
 protected:
  void start(int pictures) {
    startScene(1, [pictures](engine::World& w) {
      engine::SceneObject& o = w.createObject("Banner");
      auto& image = o.addComponent<engine::Image>();
      auto& banner = o.addComponent<NativeAddCross>();
      banner.ImageObj = &image;
      for (int i = 0; i < pictures; ++i) {
        banner.AllSprites.push_back(makeImage("promo" + std::to_string(i)));
        banner.AllURL.push_back("https://games.example/" + std::to_string(i));
      }
    });
  }
  NativeAddCross& banner() { return *world.find("Banner")->getComponent<NativeAddCross>(); }
  std::string shownPicture() {
    const auto& sprite = world.find("Banner")->getComponent<engine::Image>()->sprite;
    return sprite ? sprite->name() : "";
  }
};

TEST_F(NativeAddCrossTest, WithOnePictureTheBannerKeepsItAndItsLink) {
  start(1);
  EXPECT_EQ(shownPicture(), "promo0") << "the first picture shows at once";
  for (int i = 0; i < 4; ++i) {
    stepSeconds(5.0);
    EXPECT_EQ(shownPicture(), "promo0");
    EXPECT_EQ(banner().url, "https://games.example/0");
  }
  banner().OpenURL();
  EXPECT_EQ(world.device().openedUrls(), std::vector<std::string>{"https://games.example/0"});
}

TEST_F(NativeAddCrossTest, EveryFiveSecondsAPictureIsDrawnAtRandomAndATapOpensItsOwnLink) {
  start(3);
  std::set<std::string> seen;
  // Thirty even draws from three pictures would miss one of them only about once in 60,000 runs.
  for (int i = 0; i < 30; ++i) {
    const std::string picture = shownPicture();
    seen.insert(picture);
    // Dropping the five letters of "promo" leaves the index, so "promo2" must go with the link
    // ending in "2".
    EXPECT_EQ(banner().url, "https://games.example/" + picture.substr(5));
    stepSeconds(5.0);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NativeAddCrossTest, BeforeTheFirstPictureATapOpensNothing) {
  startScene(1, [](engine::World& w) { w.createObject("Banner").addComponent<NativeAddCross>(); });
  banner().OpenURL();
  EXPECT_TRUE(world.device().openedUrls().empty());
}

TEST_F(NativeAddCrossTest, ContentWithoutAPictureOrALinkForEachIsRefused) {
  const engine::ComponentType& type = engine::componentTypeOf<NativeAddCross>();
  start(2);
  EXPECT_NO_THROW(type.check(banner()));
  struct Case {
    const char* what;
    void (*spoil)(NativeAddCross&);
  };
  // Each case breaks one rule; the bad link sits at index 1, so checking just the first link would
  // not find it.
  const Case cases[] = {
      {"no pictures", [](NativeAddCross& b) { b.AllSprites.clear(); }},
      {"a picture without a link", [](NativeAddCross& b) { b.AllURL.pop_back(); }},
      {"a link that is not http", [](NativeAddCross& b) { b.AllURL[1] = "file:///etc/passwd"; }},
      {"an empty picture", [](NativeAddCross& b) { b.AllSprites[0] = nullptr; }},
      {"no image", [](NativeAddCross& b) { b.ImageObj = {}; }},
  };
  for (const Case& c : cases) {
    // A fresh banner for each case, or the damage of an earlier case would make the later ones
    // throw.
    start(2);
    c.spoil(banner());
    EXPECT_THROW(type.check(banner()), std::invalid_argument) << c.what;
  }
}

}  // namespace
}  // namespace test
