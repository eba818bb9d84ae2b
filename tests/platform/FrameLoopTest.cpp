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
  void present(engine::World&, bool last) override {
    notes_.push_back(last ? "draw last" : "draw");
  }

 private:
  std::vector<std::string>& notes_;
};

TEST(FrameLoopTest, RealTimeFramesRunTheClocksTimeWithinLimits) {
  struct Case {
    const char* what;
    double wait;  // seconds on the clock before the frame
    double step;  // the game time it runs
  };
  const Case cases[] = {
      {"the first frame runs one step", 5.0, FrameLoop::kStep},
      {"then the time since the last frame", 0.02, 0.02},
      {"a stall runs at most the longest frame", 2.0, FrameLoop::kMaxFrameSeconds},
      {"a clock that stood still runs nothing", 0.0, 0.0},
  };
  HandClock clock;
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::RealTime, &clock);
  for (const Case& c : cases) {
    clock.now += c.wait;
    const double before = world.time().time();
    loop.frame();
    EXPECT_NEAR(world.time().time() - before, c.step, 1e-6) << c.what;
  }
}

TEST(FrameLoopTest, AFixedPaceIgnoresTheClock) {
  HandClock clock;
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::Fixed, &clock);
  for (int i = 0; i < 3; ++i) {
    clock.now += 1.0;
    loop.frame();
  }
  EXPECT_NEAR(world.time().time(), 3 * FrameLoop::kStep, 1e-6);
}

TEST(FrameLoopTest, EachFrameTakesInputRunsTheWorldThenDraws) {
  std::vector<std::string> notes;
  NotingPlatform platform(notes);
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::Fixed);
  loop.setPlatform(&platform);
  loop.setAfterFrame([&](std::int64_t n) { notes.push_back("after " + std::to_string(n)); });
  EXPECT_EQ(loop.run(2), 2);
  EXPECT_EQ(notes, (std::vector<std::string>{"input", "after 1", "draw", "input", "after 2",
                                             "draw last"}));
  EXPECT_EQ(loop.framesRun(), 2);
}

TEST(FrameLoopTest, ScriptEventsApplyAtTheFrameOfTheirTime) {
  struct Case {
    FrameLoop::Pace pace;
    double frameSeconds;  // the clock's time per frame
    int firstFrameWithAxis;
  };
  // The event at 0.11 s comes with the first frame that starts at or after it: at a fixed pace
  // the 8th (7 steps of 1/60 s before it); at 0.05 s of real time a frame the 4th (one step,
  // then 0.05 s a frame: 0.0167, 0.0667, 0.1167).
  const Case cases[] = {
      {FrameLoop::Pace::Fixed, 0.0, 8},
      {FrameLoop::Pace::RealTime, 0.05, 4},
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
    for (int i = 0; i < 10; ++i) {
      loop.frame();
      clock.now += c.frameSeconds;
    }
    EXPECT_EQ(seen, c.firstFrameWithAxis) << (c.pace == FrameLoop::Pace::Fixed ? "fixed" : "real");
  }
}

TEST(FrameLoopTest, RunStopsWhenTheGameQuitsOrItIsStopped) {
  engine::World world;
  world.start(0);
  FrameLoop loop(world, FrameLoop::Pace::Fixed);
  std::atomic<bool> stop{false};
  loop.setAfterFrame([&](std::int64_t n) { stop = n == 3; });
  EXPECT_EQ(loop.run(std::nullopt, &stop), 3);
  loop.setAfterFrame([&](std::int64_t n) {
    if (n == 5) {
      world.device().quit();
    }
  });
  EXPECT_EQ(loop.run(std::nullopt), 2);
}

}  // namespace
