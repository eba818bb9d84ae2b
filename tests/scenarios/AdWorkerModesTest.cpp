// The start-up's ads, an app-open ad on the return to the game and a game over's interstitial,
// with the real content, headless: AdMob's events on its worker thread and, as in a browser
// build without threads, on the main thread with the worker current. Both log the same lines
// in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/ShownAd.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/World.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"

namespace test {
namespace {

using engine::ads::AdSimulation;
using engine::ads::WorkerThread;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
constexpr double kFrame = 1.0 / 60.0;

void step(engine::World& world, double seconds) {
  world.runFrames(static_cast<int>(std::lround(seconds * 60.0)), kFrame);
}

// Taps the shown full-screen ad's close button; false when none is shown.
bool close(engine::World& world) {
  const AdSimulation& sim = AdSimulation::of(world);
  if (sim.shownAd() == nullptr) {
    return false;
  }
  const engine::Rect r =
      engine::ads::ShownAd::closeButton(world.screen().width(), world.screen().height());
  const engine::Vector2 at{r.x + r.width / 2,
                           static_cast<float>(world.screen().height()) - (r.y + r.height / 2)};
  world.input().touchDown(7, at);
  world.runFrames(1, kFrame);
  world.input().touchUp(7, at);
  world.runFrames(1, kFrame);
  return sim.shownAd() == nullptr;
}

struct Played {
  std::vector<std::string> log;
  int fullScreenClosed = 0;
};

Played play(WorkerThread::Mode mode) {
  GameState::resetToProgramStart();
  Played run;
  engine::World world;
  engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  world.screen().setSize(1280, 800);
  world.addSystem(std::make_unique<AdSimulation>(world, mode))
      .config()
      .loadFile(kContent / "ads.json");
  EXPECT_TRUE(world.start(0));
  step(world, 4);  // the splash, the start-up's ads, the menu
  EXPECT_EQ(world.activeSceneName(), "Menu");
  world.device().raiseFocus(false);  // away from the game and back: the app-open ad
  step(world, 1);
  world.device().raiseFocus(true);
  step(world, 6);  // its countdown
  run.fullScreenClosed += close(world) ? 1 : 0;
  EXPECT_TRUE(world.loadScene("Sandbox"));
  step(world, 1);
  GamePlayState::playerHealth = 0;  // the game over's interstitial
  step(world, 6);
  run.fullScreenClosed += close(world) ? 1 : 0;
  step(world, 2);
  run.log = world.log().lines();
  GameState::resetToProgramStart();
  return run;
}

TEST(AdWorkerModesTest, TheWorkerOnTheCallerLogsWhatItsOwnThreadLogs) {
  const Played own = play(WorkerThread::Mode::OwnThread);
  const Played caller = play(WorkerThread::Mode::Caller);
  EXPECT_EQ(own.fullScreenClosed, 2) << "the app-open ad and the interstitial were shown";
  EXPECT_EQ(caller.fullScreenClosed, 2);
  for (const char* line :
       {"Initialization complete.", "Banner loaded", "Banner ad loaded",
        "App Open ad loaded. Please background the app and return.", "App State is Foreground",
        "App Open ad opened.", "App Open ad dismissed."}) {
    EXPECT_NE(std::find(own.log.begin(), own.log.end(), line), own.log.end()) << line;
  }
  EXPECT_EQ(caller.log, own.log);
}

}  // namespace
}  // namespace test
