/*
 * Tests the paged level menu by tapping its buttons and reading the page counter, the drawn
 * images, the recorded sounds, the activity indicator and the active scene. The fixture starts the
 * menu as build index 1, with the stored keys already in place, and gives each picture and button
 * style an image name of its own, so that names in the draw list tell what is on the screen. Most
 * tests turn to a page first and look at it afterwards; the banner tests repeat the home and play
 * buttons at several screen shapes.
 */
#include "menus/VeltGameMenu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/adclients/AdSimulation.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Device.h"
#include "engine/store/Store.h"
#include "menus/MenuWorld.h"
#include "platform/headless/NullAudioBackend.h"

namespace test {
namespace {

using engine::Rect;

constexpr float kW = 1280.0f;
constexpr float kH = 800.0f;
// The top margin is taken from the width, like the left one, so both are 8.96 pixels here.
const Rect kHome{0.007f * kW, 0.007f * kW, 0.07f * kW, 0.13f * kH};
const Rect kPlay{0.92f * kW, 0.02f * kH, 0.07f * kW, 0.13f * kH};
const Rect kNext{0.878f * kW, 0.75f * kH, 0.12f * kW, 0.17f * kH};
const Rect kBack{0.007f * kW, 0.75f * kH, 0.12f * kW, 0.17f * kH};
// The test skin draws custom style i with the image "style<i>".
constexpr const char* kHomeLook = "style7";
constexpr const char* kNextLook = "style8";
constexpr const char* kPlayLook = "style9";
constexpr const char* kBackLook = "style10";
constexpr const char* kMenuScene = "Scene1";

using Stored = std::map<std::string, std::string>;

// The menu scene (build index 1) holding the paged menu on an object with an audio source.
class VeltGameMenuTest : public MenuWorld {
 protected:
  void start(const Stored& stored = {}) {
    for (const auto& [key, value] : stored) {
      world.store().setString(key, value);
    }
    startScene(1, [](engine::World& w) {
      engine::SceneObject& o = w.createObject("Pages");
      // Keeps the source from playing by itself, so the recorded plays are the menu's clicks.
      o.addComponent<engine::AudioSource>().setPlayOnAwake(false);
      auto& menu = o.addComponent<VeltGameMenu>();
      // Eleven styles, 0 to 10, because the back button uses the last of them.
      menu.skins = makeSkin("menu", 11);
      menu.buttonClick =
          std::make_shared<const engine::AudioClip>("click", 100, 1, std::vector<float>(10, 0.0f));
      // Each image is named after the field it goes into, so a wrong picture shows up by name in
      // pictures().
      for (auto [field, name] : {std::pair{&VeltGameMenu::GameLevel1, "GameLevel1"},
                                 {&VeltGameMenu::Gamelevel2, "Gamelevel2"},
                                 {&VeltGameMenu::Gamelevel3, "Gamelevel3"},
                                 {&VeltGameMenu::LevelLocked2, "LevelLocked2"},
                                 {&VeltGameMenu::LevelLocked3, "LevelLocked3"},
                                 {&VeltGameMenu::LevelLocked4, "LevelLocked4"},
                                 {&VeltGameMenu::LevelLocked5, "LevelLocked5"},
                                 {&VeltGameMenu::LevelLocked6, "LevelLocked6"},
                                 {&VeltGameMenu::BG, "BG"}}) {
        menu.*field = makeImage(name);
      }
    });
  }
  // Looked up on every call because loading the scene again builds a new menu. Don't keep the
  // reference across a load, and call this only while the menu scene is active.
  VeltGameMenu& menu() { return *world.find("Pages")->getComponent<VeltGameMenu>(); }
  // Counts from page 0, so the menu must be on its first page. The clicks of the turning taps are
  // cleared at the end, and later counts start at zero; turnTo(0) just clears. A failed ASSERT
  // leaves this helper but not the test that called it.
  void turnTo(int page) {
    for (int i = 0; i < page; ++i) {
      tap(kNext);
    }
    ASSERT_EQ(menu().counter, page);
    clicks().clear();
  }
  engine::NullAudioBackend& clicks() {
    // The cast to a reference throws if the world runs on another audio backend.
    return dynamic_cast<engine::NullAudioBackend&>(engine::AudioSystem::of(world).backend());
  }
  // The page pictures drawn in the last repaint (the buttons' looks left out).
  std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const std::string& n : textureNames()) {
      // True unless the name begins with "style". BG has an image too but is in no expected list,
      // so a page that draws it fails.
      if (n.rfind("style", 0) != 0) {
        out.push_back(n);
      }
    }
    return out;
  }
};

// ------------------------------------------------------------------ pages by stored keys

struct PageCase {
  const char* what;
  Stored stored;
  int page;
  std::vector<std::string> pictures;
  const char* opens;  // the scene the play button loads; null: no play button
  // This and the indicator are read only where opens is set, since the test returns early on a
  // locked page.
  bool clicks;
  bool indicator;
};

class MenuPageTest : public VeltGameMenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuPageTest, ShowsThePageItsKeyAllowsAndItsPlayButtonLoadsItsLevel) {
  const PageCase& c = GetParam();
  start(c.stored);
  turnTo(c.page);
  EXPECT_EQ(pictures(), c.pictures);
  EXPECT_EQ(drawn(kPlayLook), c.opens != nullptr);
  // A missing image could still leave a working button, so its place is tapped as well.
  if (c.opens == nullptr) {
    tap(kPlay);
    EXPECT_EQ(sceneName(), kMenuScene) << "a locked page's play place does nothing";
    return;
  }
  tap(kPlay);
  EXPECT_EQ(sceneName(), c.opens);
  // turnTo() cleared the record, so this counts the play button's own click.
  EXPECT_EQ(clicks().plays().size(), c.clicks ? 1u : 0u);
  if (c.clicks) {
    EXPECT_EQ(clicks().plays()[0].clip, "click");
    EXPECT_FLOAT_EQ(clicks().plays()[0].volume, 2.0f) << "one-shot at volume scale 2";
  }
  EXPECT_EQ(world.device().activityIndicatorShown(), c.indicator);
  if (c.indicator) {
    EXPECT_EQ(world.device().activityIndicatorStyle(), engine::ActivityIndicatorStyle::Large);
    stepFrames(1);
    EXPECT_FALSE(world.device().activityIndicatorShown())
        << "it stops once the loaded scene has run a whole frame";
  }
}

// The open pages differ on purpose in this table: pages 0 and 5 click, pages 0 to 3 start the
// indicator, and pages 3 to 5 draw no picture when open.
INSTANTIATE_TEST_SUITE_P(
    Pages, MenuPageTest,
    ::testing::Values(
        PageCase{"level 1 always open", {}, 0, {"GameLevel1"}, "Scene2", true, true},
        PageCase{"level 2 locked", {}, 1, {"LevelLocked2"}, nullptr, false, false},
        PageCase{
            "level 2 open", {{"level1cleared", "true"}}, 1, {"Gamelevel2"}, "Scene3", false, true},
        PageCase{
            "level 3 open", {{"level2cleared", "true"}}, 2, {"Gamelevel3"}, "Scene4", false, true},
        PageCase{"level 3 wants its own key",
                 {{"level1cleared", "true"}},
                 2,
                 {"LevelLocked3"},
                 nullptr,
                 false,
                 false},
        PageCase{
            "level 4 open: button only", {{"level3cleared", "true"}}, 3, {}, "Scene5", false, true},
        PageCase{"a capital T stays locked",
                 {{"level3cleared", "True"}},
                 3,
                 {"LevelLocked4"},
                 nullptr,
                 false,
                 false},
        PageCase{"level 5 open", {{"level4cleared", "true"}}, 4, {}, "Scene6", false, false},
        // The sixth level, as level 5's clear screen opens it, not level 5 again.
        PageCase{"level 6 open", {{"level5cleared", "true"}}, 5, {}, "Level5Demo", true, false},
        PageCase{"level 6 locked", {}, 5, {"LevelLocked6"}, nullptr, false, false}),
    [](const ::testing::TestParamInfo<PageCase>& param) {
      // GoogleTest accepts no spaces or punctuation in a test name, so everything but letters and
      // digits is dropped: "level 4 open: button only" becomes "level4openbuttononly". The
      // descriptions must still differ after that.
      std::string name;
      for (const char* p = param.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p)) != 0) {
          name += *p;
        }
      }
      return name;
    });

TEST_F(VeltGameMenuTest, AnEmptyStoreLocksPagesOneToFiveAndPagingStillWorks) {
  start();
  const char* locked[] = {"LevelLocked2", "LevelLocked3", "LevelLocked4", "LevelLocked5",
                          "LevelLocked6"};
  for (int page = 1; page <= 5; ++page) {
    tap(kNext);
    ASSERT_EQ(menu().counter, page);
    // Page 0 is never locked and has no entry, hence the shift by one: page 1 expects locked[0].
    EXPECT_EQ(pictures(), std::vector<std::string>{locked[page - 1]});
    EXPECT_FALSE(drawn(kPlayLook)) << "page " << page;
  }
  for (int page = 4; page >= 0; --page) {
    tap(kBack);
    EXPECT_EQ(menu().counter, page);
  }
}

TEST_F(VeltGameMenuTest, APageOpensOnThePassAfterItsKeyIsStored) {
  start();
  turnTo(1);
  EXPECT_FALSE(drawn(kPlayLook));
  // Written while the page is showing, without a reload, so the menu has to read the key again on
  // each pass.
  world.store().setString("level1cleared", "true");
  stepFrames(1);
  EXPECT_TRUE(drawn(kPlayLook));
  EXPECT_EQ(pictures(), std::vector<std::string>{"Gamelevel2"});
  EXPECT_FALSE(linesStartingWith("1cleared").empty());
}

// ------------------------------------------------------------------ the turning buttons

TEST_F(VeltGameMenuTest, TheFirstPageHasNoBackAndTheLastNoNext) {
  start();
  EXPECT_TRUE(drawn(kHomeLook));
  EXPECT_TRUE(drawn(kNextLook));
  EXPECT_FALSE(drawn(kBackLook));
  tap(kBack);
  EXPECT_EQ(menu().counter, 0) << "no back button on page 0";
  // The back tap above changed nothing, so the menu is still on page 0, as turnTo() needs.
  turnTo(5);
  EXPECT_TRUE(drawn(kHomeLook));
  EXPECT_TRUE(drawn(kBackLook));
  EXPECT_FALSE(drawn(kNextLook));
  tap(kNext);
  EXPECT_EQ(menu().counter, 5) << "no next button on page 5";
}

TEST_F(VeltGameMenuTest, HomeNextAndBackAlwaysClick) {
  start();
  tap(kNext);
  tap(kNext);
  tap(kBack);
  EXPECT_EQ(menu().counter, 1);
  // Two pages forward and one back; turnTo() is not used here because it would clear the very
  // clicks being counted.
  EXPECT_EQ(clicks().plays().size(), 3u);
  tap(kHome);
  EXPECT_EQ(clicks().plays().size(), 4u);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_FALSE(world.device().activityIndicatorShown()) << "home loads without the indicator";
}

TEST_F(VeltGameMenuTest, ThePageStartsAtTheFirstOnEveryLoadOfTheScene) {
  start();
  turnTo(3);
  // Reloading the same scene shows that the counter belongs to the menu object and is not carried
  // over.
  world.loadScene(1);
  stepFrames(2);
  EXPECT_EQ(menu().counter, 0);
}

// ------------------------------------------------------------------ banners

// A top banner, a twelfth of the screen tall, lies over the home and play buttons on every
// screen shape; each moves below it, keeping its place across and its size, and a tap on its
// upper half reaches it. The lower buttons stay where they are. Without a banner the buttons
// keep their own rectangles.
struct ShapeCase {
  const char* what;
  int width;
  int height;
};

class MenuBannerTest : public VeltGameMenuTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    VeltGameMenuTest::SetUp();
    // Set before start(), so the menu is laid out for this shape from its first frame.
    world.screen().setSize(GetParam().width, GetParam().height);
  }
  void showTopBanner() {
    // The callback counts the taps that the banner takes; it stays at zero if the buttons hear
    // them.
    engine::ads::AdSimulation::of(world).showBanner(
        {engine::ads::AdNetwork::AdMob, "unit", "top", true, true, [this] { ++bannerTaps; }});
  }
  // A tap on the upper half of the button drawn in that look.
  void tapUpperHalf(const char* look) {
    // Taken from the last repaint, so the tap follows a button that has moved.
    const Rect r = drawOf(look).rect;
    tap({r.x, r.y, r.width, r.height / 2});
  }
  int bannerTaps = 0;
};

TEST_P(MenuBannerTest, TheHomeAndPlayButtonsMoveBelowATopBanner) {
  const float W = static_cast<float>(GetParam().width);
  const float H = static_cast<float>(GetParam().height);
  const Rect home{0.007f * W, 0.007f * W, 0.07f * W, 0.13f * H};
  const Rect play{0.92f * W, 0.02f * H, 0.07f * W, 0.13f * H};
  const Rect next{0.878f * W, 0.75f * H, 0.12f * W, 0.17f * H};
  const Rect back{0.007f * W, 0.75f * H, 0.12f * W, 0.17f * H};

  start();
  EXPECT_EQ(drawOf(kHomeLook).rect, home) << "no banner: the buttons' own rectangles";
  EXPECT_EQ(drawOf(kPlayLook).rect, play);

  showTopBanner();
  // The banner's height plus a gap of 6 pixels: 72.7 at a height of 800, 96 at 1080.
  const float below = H / 12.0f + 6.0f;
  stepFrames(1);
  EXPECT_EQ(drawOf(kHomeLook).rect, (Rect{home.x, below, home.width, home.height}));
  EXPECT_EQ(drawOf(kPlayLook).rect, (Rect{play.x, below, play.width, play.height}));
  EXPECT_EQ(drawOf(kNextLook).rect, next) << "the banner is nowhere near the lower buttons";
  // Page 0 has no back button, so the menu goes one page on to read its rectangle, then returns,
  // as the play button must open Scene2 below.
  tap(next);
  EXPECT_EQ(drawOf(kBackLook).rect, back);
  tap(back);
  ASSERT_EQ(menu().counter, 0);

  tapUpperHalf(kPlayLook);
  EXPECT_EQ(bannerTaps, 0);
  EXPECT_EQ(sceneName(), "Scene2") << "the play button heard the tap, not the banner";
}

TEST_P(MenuBannerTest, TheMovedHomeButtonHearsATapOnItsUpperHalf) {
  start();
  showTopBanner();
  stepFrames(1);
  tapUpperHalf(kHomeLook);
  EXPECT_EQ(bannerTaps, 0);
  EXPECT_EQ(sceneName(), "Scene0");
}

// The names go to GoogleTest unchanged, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MenuBannerTest,
                         ::testing::Values(ShapeCase{"wide_16_10", 1280, 800},
                                           ShapeCase{"hd_16_9", 1920, 1080},
                                           ShapeCase{"tablet_4_3", 1024, 768},
                                           ShapeCase{"phone_2_17", 2340, 1080}),
                         [](const auto& p) { return std::string(p.param.what); });

// ------------------------------------------------------------------ sound switch, indicator

TEST_F(VeltGameMenuTest, TheStoredSoundSwitchHoldsForTheClicks) {
  struct Case {
    const char* stored;  // null: no key
    float heard;
  };
  for (const Case& c : {Case{"False", 0.0f}, Case{nullptr, 2.0f}, Case{"True", 2.0f}}) {
    // The volume starts at the opposite of what "False" and the missing key should lead to: 1 must
    // become silent, 0 must become audible. The expected 2 is the click's scale of 2 at full
    // listener volume.
    engine::AudioSystem::of(world).setListenerVolume(c.stored == nullptr ? 0.0f : 1.0f);
    if (c.stored != nullptr) {
      world.store().setString("SoundOn", c.stored);
    }
    start();
    tap(kNext);
    ASSERT_FALSE(clicks().plays().empty());
    // The last play is the one to look at, as those of earlier rounds may still be in the record.
    EXPECT_FLOAT_EQ(clicks().plays().back().volume, c.heard) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(world.store().getString("SoundOn"), c.stored == nullptr ? "" : c.stored)
        << "the menu only reads the switch";
    // The round after "False" needs the key to be absent, so each round removes what it stored.
    world.store().deleteKey("SoundOn");
  }
}

TEST_F(VeltGameMenuTest, LoadStartsTheLargeIndicatorWhichRunsUntilALoadedSceneHasRunAFrame) {
  start();
  ASSERT_TRUE(menu().invoke("Load"));
  // Three frames without a load would end an indicator that merely ran for a set number of frames.
  stepFrames(3);
  EXPECT_TRUE(world.device().activityIndicatorShown()) << "nothing but a scene load ends it";
  EXPECT_EQ(world.device().activityIndicatorStyle(), engine::ActivityIndicatorStyle::Large);
  world.loadScene(3);
  // The first frame after the request still shows it, and the next one ends it, so the count of
  // frames here is part of the test.
  stepFrames(1);
  EXPECT_TRUE(world.device().activityIndicatorShown()) << "shown while the next scene loads";
  stepFrames(1);
  EXPECT_FALSE(world.device().activityIndicatorShown());
}

}  // namespace
}  // namespace test
