/*
 * Steps the character chooser through its two characters with taps and checks which object is
 * active and which arrow is drawn. The arrows depend on the character shown, so each end of the
 * row lacks one of them. The select button ends the path: it writes the choice to the store and
 * moves on to the level selection.
 */
#include "menus/SelectPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/Store.h"
#include "menus/MenuWorld.h"

namespace test {
namespace {

using engine::Rect;

constexpr float kW = 1280.0f;
constexpr float kH = 800.0f;
const Rect kPrevious{0.0f, 0.4f * kH, 0.2f * kW, 0.2f * kH};
const Rect kNext{0.8f * kW, 0.4f * kH, 0.2f * kW, 0.2f * kH};
const Rect kSelect{0.4f * kW, 0.9f * kH, 0.2f * kW, 0.1f * kH};

// The character chooser of the menu scene, character 1 shown at first.
class SelectPlayerTest : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    startScene(1, [](engine::World& w) {
      engine::SceneObject& one = w.createObject("Archer1");
      engine::SceneObject& two = w.createObject("Archer2");
      // Switched off before the first frame, so that exactly one character is active from the
      // start.
      two.setActive(false);
      auto& select = w.createObject("Chooser").addComponent<SelectPlayer>();
      select.player1 = &one;
      select.player2 = &two;
      select.mySkin = makeSkin("characters", 3);
    });
  }
  // Reads the active flag of the first living object with this name; a name without one counts as
  // not shown.
  bool shown(const char* name) {
    for (const auto& o : world.objects()) {
      if (o->alive() && o->name() == name) {
        return o->activeSelf();
      }
    }
    return false;
  }
};

TEST_F(SelectPlayerTest, TheArrowsShowOneCharacterAtATime) {
  EXPECT_FALSE(drawn("style0")) << "no previous button on character 1";
  EXPECT_TRUE(drawn("style1"));
  tap(kNext);
  EXPECT_FALSE(shown("Archer1"));
  EXPECT_TRUE(shown("Archer2"));
  EXPECT_TRUE(drawn("style0"));
  EXPECT_FALSE(drawn("style1")) << "no next button on character 2";
}

TEST_F(SelectPlayerTest, SteppingBackShowsTheNextButtonInTheSamePass) {
  tap(kNext);
  tap(kPrevious);
  EXPECT_TRUE(shown("Archer1"));
  EXPECT_FALSE(shown("Archer2"));
  // No further frame is stepped after the tap, so the next button must already be back in what the
  // tap drew.
  EXPECT_TRUE(drawn("style1"));
  EXPECT_FALSE(drawn("style0"));
}

TEST_F(SelectPlayerTest, SelectStoresTheChoiceAndOpensTheLevelSelection) {
  struct Case {
    int nexts;
    int previouses;
    const char* stored;
  };
  for (const Case& c : {Case{0, 0, "1"}, Case{1, 0, "2"}, Case{1, 1, "1"}}) {
    // Select leaves the menu scene, so each case sets the chooser up again on character 1; the
    // framework's own call serves only as a first start.
    SetUp();
    for (int i = 0; i < c.nexts; ++i) {
      tap(kNext);
    }
    for (int i = 0; i < c.previouses; ++i) {
      tap(kPrevious);
    }
    tap(kSelect);
    EXPECT_EQ(world.store().getString("Player"), c.stored);
    EXPECT_EQ(sceneName(), "GameLevels");
  }
}

}  // namespace
}  // namespace test
