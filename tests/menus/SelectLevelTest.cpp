/*
 * Tests the level selection by tapping its buttons in a world of small named scenes. Each test may
 * store "level<n>cleared" keys, starts the "GameLevels" scene and then reads which scene is
 * active, how often the ad object was asked to show, and what was logged. A level opens when the
 * key of the level before it holds exactly "true"; connectivity and the ad object affect the ad
 * but not the loading.
 */
#include "menus/SelectLevel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/Device.h"
#include "engine/store/Store.h"
#include "menus/MenuWorld.h"

namespace test {
namespace {

using engine::Rect;

constexpr float kW = 1280.0f;
constexpr float kH = 800.0f;
const Rect kBack{0.007f * kW, 0.9f * kH, 0.2f * kW, 0.13f * kH};

// Two rows of three, for levels 1 to 6. Level 5 gives i = 4 % 3 = 1 and the lower row, so its
// button starts at x = 512, y = 520.
Rect levelButton(int level) {
  const float x[] = {0.21f, 0.4f, 0.58f};
  const int i = (level - 1) % 3;
  return {x[i] * kW, (level <= 3 ? 0.37f : 0.65f) * kH, 0.17f * kW, 0.23f * kH};
}

// The level selection in the scene "GameLevels", with an online ad object kept across loads.
class SelectLevelTest : public MenuWorld {
 protected:
  void start(const std::map<std::string, std::string>& stored = {}) {
    for (const auto& [key, value] : stored) {
      world.store().setString(key, value);
    }
    withAdObject();
    startScene(kGameLevelsIndex, [](engine::World& w) {
      auto& select = w.createObject("LevelSelection").addComponent<SelectLevel>();
      select.gamelevelsSkins = makeSkin("levels", 8);
      select.BG = makeImage("BG");
      select.level1 = makeImage("level1");
      select.level2 = makeImage("level2");
      select.level3 = makeImage("level3");
      select.level4 = makeImage("level4");
      select.level5 = makeImage("level5");
      select.level6 = makeImage("level6");
      select.level2Locked = makeImage("level2Locked");
      select.level3Locked = makeImage("level3Locked");
      select.level4Locked = makeImage("level4Locked");
      select.level5Locked = makeImage("level5Locked");
      select.level6Locked = makeImage("level6Locked");
    });
  }
};

struct LevelCase {
  int level;
  const char* opens;
  int interstitials;
};

class SelectLevelButtonTest : public SelectLevelTest,
                              public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SelectLevelButtonTest, AnOpenLevelLoadsItsSceneAndTheFirstThreeAskForAnAd) {
  const LevelCase& c = GetParam();
  std::map<std::string, std::string> stored;
  // Level 1 needs no key. For level 4 the key is "level3cleared"; the keys of levels 1 and 2 are
  // left out, so the one before is enough.
  if (c.level > 1) {
    stored["level" + std::to_string(c.level - 1) + "cleared"] = "true";
  }
  start(stored);
  EXPECT_TRUE(drawn("level" + std::to_string(c.level)));
  tap(levelButton(c.level));
  EXPECT_EQ(sceneName(), c.opens);
  EXPECT_EQ(ads->shows, c.interstitials);
}

INSTANTIATE_TEST_SUITE_P(Levels, SelectLevelButtonTest,
                         ::testing::Values(LevelCase{1, "Scene2", 1}, LevelCase{2, "Scene3", 1},
                                           LevelCase{3, "Scene4", 1}, LevelCase{4, "Scene5", 0},
                                           LevelCase{5, "Scene6", 0},
                                           // the sixth level, not level 5 again
                                           LevelCase{6, "Level5Demo", 0}));

TEST_F(SelectLevelTest, WithAnEmptyStoreOnlyLevelOneLoadsAnything) {
  // The capital T matters: level 3 stays locked, because the value must match "true" exactly.
  start({{"level2cleared", "True"}});
  for (int level = 2; level <= 6; ++level) {
    EXPECT_TRUE(drawn("level" + std::to_string(level) + "Locked")) << level;
    tap(levelButton(level));
    EXPECT_EQ(sceneName(), "GameLevels") << "locked level " << level << " ignores the click";
  }
  EXPECT_EQ(ads->shows, 0);
  tap(levelButton(1));
  EXPECT_EQ(world.activeSceneIndex(), 2);
}

TEST_F(SelectLevelTest, TheBackButtonReturnsToTheMenuAndAsksForAnAd) {
  start();
  tap(kBack);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(ads->shows, 1);
}

TEST_F(SelectLevelTest, OfflineLevelOneStillLoadsAndTheAdRequestIsLogged) {
  start();
  // Changed after the scene has started, so the connection has to be looked at when the button is
  // tapped.
  world.device().setReachability(engine::NetworkReachability::NotReachable);
  tap(levelButton(1));
  EXPECT_EQ(world.activeSceneIndex(), 2);
  EXPECT_EQ(ads->shows, 0);
  // The single line stands in for the ad that was not shown.
  EXPECT_EQ(linesStartingWith("Put your functionality here").size(), 1u);
}

TEST_F(SelectLevelTest, WithoutTheAdObjectTheLevelsLoadWithoutAnAd) {
  start();
  // Switched off, not removed: a holder that is inactive gets no request, so there is neither an
  // ad nor the offline line.
  world.find("AdCallScriptHolder")->setActive(false);
  tap(levelButton(1));
  EXPECT_EQ(world.activeSceneIndex(), 2);
  EXPECT_EQ(ads->shows, 0);
  EXPECT_TRUE(linesStartingWith("Put your functionality here").empty());
}

TEST_F(SelectLevelTest, TheBackgroundCoversTheWholeLiveScreen) {
  start();
  // Resizing after the start fails a background whose size was fixed when the scene began.
  world.screen().setSize(1920, 1080);
  stepFrames(1);
  const engine::DrawCommand bg = drawOf("BG");
  EXPECT_EQ(bg.rect, (Rect{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace test
