// The Sandbox played at the frame rates of real displays: a window's frame loop fed frame
// intervals by a clock of the test's own plays the same game, tick for tick, as a headless run
// of the same script and seed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/FrameClock.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/InputScript.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"

namespace {

using platform::FrameLoop;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

class HandClock : public platform::FrameClock {
 public:
  double seconds() const override { return now; }
  double now = 50.0;
};

// The real time between drawn frames, cycled; none: a headless run.
struct Display {
  const char* name;
  std::vector<double> intervals;
};

// A display's uneven frames: fast and slow, a missed refresh, a stall longer than the most
// ticks one drawn frame runs, and two readings at the same instant.
const std::vector<double> kJitter{0.011, 0.027, 0.0042, 0.016, 0.05, 0.0, 0.009, 0.2, 0.019};

const Display kDisplays[] = {
    {"30 Hz", {1.0 / 30}},
    {"60 Hz", {1.0 / 60}},
    {"144 Hz", {1.0 / 144}},
    {"jittered", kJitter},
};

// What a run leaves: its log, and the archer's health after each tick.
struct Played {
  std::vector<std::string> log;
  std::vector<float> health;
  std::int64_t drawnFrames = 0;
};

Played play(const std::optional<Display>& display, const std::string& script, int seconds) {
  GameState::resetToProgramStart();
  engine::World world;
  engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  world.screen().setSize(1280, 800);
  const std::int64_t ticks = static_cast<std::int64_t>(seconds) * 60;
  Played played;
  auto afterTick = [&](std::int64_t) { played.health.push_back(GamePlayState::playerHealth); };
  const int sandbox = *world.buildList().indexOf("Sandbox");
  if (!display) {
    platform::HeadlessRunner runner(world, 1);
    runner.setScript(platform::InputScript::parse(script, "script"));
    runner.setAfterFrame(afterTick);
    world.start(sandbox);
    played.drawnFrames = runner.run(ticks);
  } else {
    // As a window runs it: the picture is collected between ticks after every drawn frame.
    engine::RenderPhase::of(world);
    HandClock clock;
    world.random().setSeed(1);
    FrameLoop loop(world, FrameLoop::Pace::RealTime, &clock);
    loop.setScript(platform::InputScript::parse(script, "script"));
    loop.setAfterFrame(afterTick);
    world.start(sandbox);
    for (std::size_t i = 0; loop.framesRun() < ticks; ++i) {
      loop.frame(ticks - loop.framesRun());
      clock.now += display->intervals[i % display->intervals.size()];
      ++played.drawnFrames;
    }
  }
  played.log = world.log().lines();
  GameState::resetToProgramStart();
  return played;
}

// Riding and shooting with taps of keys, then on foot strafing, turning and tilting.
constexpr const char* kRideAndShoot = R"({"at": 0.5, "key": "RightControl", "down": true}
{"at": 0.7, "key": "RightControl", "down": false}
{"at": 2, "axis": "Vertical", "value": 1}
{"at": 4, "axis": "Horizontal", "value": 1}
{"at": 5, "axis": "Horizontal", "value": 0}
{"at": 5, "key": "Space", "down": true}
{"at": 5.2, "key": "Space", "down": false}
{"at": 6, "axis": "Vertical", "value": 0}
{"at": 6.5, "key": "LeftControl", "down": true}
{"at": 8.6, "key": "LeftControl", "down": false}
{"at": 9, "key": "Space", "down": true}
{"at": 9.1, "key": "Space", "down": false}
{"at": 11.5, "key": "Escape", "down": true}
{"at": 11.7, "key": "Escape", "down": false}
{"at": 12, "axis": "Horizontal", "value": -1}
{"at": 13, "axis": "Vertical", "value": 1}
{"at": 14, "axis": "Mouse X", "value": 1}
{"at": 14.5, "axis": "Mouse Y", "value": -1}
)";

TEST(EveryFrameRateTest, TheGameLogIsTheHeadlessOneAtEveryFrameRate) {
  const Played headless = play(std::nullopt, kRideAndShoot, 16);
  ASSERT_GT(headless.log.size(), 10u);
  for (const Display& d : kDisplays) {
    const Played shown = play(d, kRideAndShoot, 16);
    EXPECT_EQ(shown.log, headless.log) << d.name;
  }
}

// Walking up to the deer ahead and stopping beside it; it charges and strikes from about 9 s.
constexpr const char* kBesideTheDeer = R"({"at": 0, "axis": "Vertical", "value": 1}
{"at": 0, "axis": "Horizontal", "value": 0.2}
{"at": 5, "axis": "Vertical", "value": 0}
{"at": 5, "axis": "Horizontal", "value": 0}
)";

TEST(EveryFrameRateTest, HealthLostBesideAStrikingAnimalIsTheSameAtEveryFrameRate) {
  // From 10 s to 30 s of game time.
  auto lostIn20Seconds = [](const Played& p) { return p.health[599] - p.health[1799]; };
  const Played headless = play(std::nullopt, kBesideTheDeer, 30);
  const float lost = lostIn20Seconds(headless);
  ASSERT_GT(lost, 100.0f) << "the deer did not strike";
  for (const Display& d : kDisplays) {
    const Played shown = play(d, kBesideTheDeer, 30);
    EXPECT_EQ(lostIn20Seconds(shown), lost) << d.name;
    EXPECT_EQ(shown.health, headless.health) << d.name;
  }
}

}  // namespace
