#include "platform/shared/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "platform/shared/FrameClock.h"
#include "platform/shared/FramePlatform.h"

using platform::FrameLoop;

namespace {

// A clock that reads what the test sets.
class HandClock : public platform::FrameClock {
 public:
  double seconds() const override { return now; }
  double now = 100.0;
};

// Notes what the loop asks of the platform, in order.
class NotingPlatform : public platform::FramePlatform {
 public:
  explicit NotingPlatform(std::vector<std::string>& notes) : notes_(notes) {}
  void pollInput(engine::World&) override { notes_.push_back("input"); }
  void tickInput(engine::World&) override { notes_.push_back("tick input"); }
  void present(engine::World&, bool last) override {
    notes_.push_back(last ? "draw last" : "draw");
  }

 private:
  std::vector<std::string>& notes_;
};

TEST(FrameLoopTest, RealTimeDrawnFramesRunTheWholeTicksTheClockOwes) {
  struct Case {
    const char* what;
    double wait;  // seconds on the clock before the drawn frame
    int ticks;    // the ticks it runs
    double blend;
  };
  const Case cases[] = {
      {"the first drawn frame runs one tick", 5.0, 1, 0.0},
      {"a 30 Hz display runs two ticks a frame", 1.0 / 30, 2, 0.0},
      {"a 60 Hz display one", 1.0 / 60, 1, 0.0},
      {"a 144 Hz display none at first, drawn between ticks", 1.0 / 144, 0, 60.0 / 144},
      {"then none again, further on", 1.0 / 144, 0, 120.0 / 144},
      {"then one, with the rest left over", 1.0 / 144, 1, 36.0 / 144},
      {"a stall runs at most four, and the rest of it is dropped", 2.0, 4, 36.0 / 144},
      {"a clock that stood still runs none", 0.0, 0, 36.0 / 144},
      {"a clock that went back runs none", -1.0, 0, 36.0 / 144},
  };
  HandClock clock;
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::RealTime, &clock);
  for (const Case& c : cases) {
    clock.now += c.wait;
    const double before = world.time().timePrecise();
    EXPECT_EQ(loop.frame(), c.ticks) << c.what;
    // Every tick is one step of game time, whatever the display.
    EXPECT_NEAR(world.time().timePrecise() - before, c.ticks * FrameLoop::kStep, 1e-9) << c.what;
    EXPECT_NEAR(loop.blend(), c.blend, 1e-6) << c.what;
  }
}

TEST(FrameLoopTest, AFixedPaceRunsOneTickPerDrawnFrameWhateverTheClock) {
  HandClock clock;
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::Fixed, &clock);
  for (double wait : {1.0, 0.0, 1.0 / 144}) {
    clock.now += wait;
    EXPECT_EQ(loop.frame(), 1);
    EXPECT_EQ(loop.blend(), 1.0);
  }
  EXPECT_NEAR(world.time().time(), 3 * FrameLoop::kStep, 1e-6);
}

TEST(FrameLoopTest, EachDrawnFrameTakesInputRunsItsTicksEachWithItsInputThenDraws) {
  struct Case {
    FrameLoop::Pace pace;
    std::vector<std::string> notes;
  };
  // Run for 3 ticks; at real time with 1/30 s a drawn frame: one tick, then two.
  const Case cases[] = {
      {FrameLoop::Pace::Fixed,
       {"input", "tick input", "after 1", "draw", "input", "tick input", "after 2", "draw", "input",
        "tick input", "after 3", "draw last"}},
      {FrameLoop::Pace::RealTime,
       {"input", "tick input", "after 1", "draw", "input", "tick input", "after 2", "tick input",
        "after 3", "draw last"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    NotingPlatform platform(notes);
    HandClock clock;
    engine::World world;
    world.start(0);
    FrameLoop loop(world, c.pace, &clock);
    loop.setPlatform(&platform);
    loop.setAfterFrame([&](std::int64_t n) {
      notes.push_back("after " + std::to_string(n));
      clock.now += 1.0 / 30;  // two ticks' time goes by with each tick
    });
    EXPECT_EQ(loop.run(3), 3);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(loop.framesRun(), 3);
    // The last picture of a run is that of its last tick.
    EXPECT_EQ(loop.blend(), 1.0);
  }
}

TEST(FrameLoopTest, ScriptEventsApplyAtTheTickOfTheirTimeAtEveryPace) {
  struct Case {
    FrameLoop::Pace pace;
    double frameSeconds;  // the clock's time per drawn frame
  };
  // The event at 0.11 s comes with the first tick that starts at or after it, the 8th (7 ticks
  // of 1/60 s before it), however many ticks a drawn frame runs.
  const Case cases[] = {
      {FrameLoop::Pace::Fixed, 0.0},
      {FrameLoop::Pace::RealTime, 0.05},
      {FrameLoop::Pace::RealTime, 1.0 / 144},
  };
  for (const Case& c : cases) {
    HandClock clock;
    engine::World world;
    world.start(0);
    FrameLoop loop(world, c.pace, &clock);
    loop.setScript(platform::InputScript::parse(R"({"at": 0.11, "axis": "Vertical", "value": 1})",
                                                "test.jsonl"));
    int seen = 0;
    loop.setAfterFrame([&](std::int64_t n) {
      if (seen == 0 && world.input().axis("Vertical") == 1.0f) {
        seen = static_cast<int>(n);
      }
    });
    while (loop.framesRun() < 10) {
      loop.frame();
      clock.now += c.frameSeconds;
    }
    EXPECT_EQ(seen, 8) << c.frameSeconds;
  }
}

// A platform whose window taps a key in one drawn frame's events: down and up again.
class TappingPlatform : public platform::FramePlatform {
 public:
  void pollInput(engine::World& world) override {
    if (++polls == tapAtPoll) {
      world.input().setKey("Space", true);
      world.input().setKey("Space", false);
    }
  }
  void tickInput(engine::World&) override {}
  void present(engine::World&, bool) override {}
  int polls = 0;
  int tapAtPoll = 0;
};

TEST(FrameLoopTest, ATapShorterThanATickPressesAtTheNextTickAndReleasesAtTheOneAfter) {
  struct Case {
    const char* what;
    double frameSeconds;
  };
  // The tap comes in the 3rd drawn frame's events: at 144 Hz that frame runs no tick.
  const Case cases[] = {{"144 Hz", 1.0 / 144}, {"60 Hz", 1.0 / 60}, {"30 Hz", 1.0 / 30}};
  for (const Case& c : cases) {
    TappingPlatform platform;
    platform.tapAtPoll = 3;
    HandClock clock;
    engine::World world;
    world.start(0);
    FrameLoop loop(world, FrameLoop::Pace::RealTime, &clock);
    loop.setPlatform(&platform);
    std::vector<std::string> seen;  // by tick after the tap came
    loop.setAfterFrame([&](std::int64_t) {
      if (platform.polls >= platform.tapAtPoll) {
        const engine::Input& in = world.input();
        seen.push_back(in.keyDown("Space") ? "down" : in.keyUp("Space") ? "up" : "-");
      }
    });
    while (seen.size() < 3) {
      loop.frame();
      clock.now += c.frameSeconds;
    }
    seen.resize(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "-"})) << c.what;
  }
}

TEST(FrameLoopTest, RunStopsAtTheTickWhereTheGameQuitsOrItIsStopped) {
  for (const FrameLoop::Pace pace : {FrameLoop::Pace::Fixed, FrameLoop::Pace::RealTime}) {
    HandClock clock;
    engine::World world;
    world.start(0);
    FrameLoop loop(world, pace, &clock);
    std::atomic<bool> stop{false};
    // At real time every drawn frame owes four ticks: it stops in the middle of one.
    loop.setAfterFrame([&](std::int64_t n) {
      clock.now += 0.1;
      stop = n == 3;
    });
    EXPECT_EQ(loop.run(std::nullopt, &stop), 3);
    loop.setAfterFrame([&](std::int64_t n) {
      clock.now += 0.1;
      if (n == 6) {
        world.device().quit();
      }
    });
    EXPECT_EQ(loop.run(std::nullopt), 3);
    EXPECT_EQ(loop.framesRun(), 6);
  }
}

}  // namespace
