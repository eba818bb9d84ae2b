/*
 * Checks when a behaviour's coroutine routines run within a frame and what ends them: completion,
 * a stop, destruction of the object or a failure. Each routine writes to the world's log as it
 * advances, so the tests read order and counts from there.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using engine::Routine;
using test::EngineFixture;

namespace {

class Waiter : public engine::Behaviour {
 public:
  Routine countFrames(int frames) {
    world().log().write("started");
    for (int i = 1; i <= frames; ++i) {
      co_await engine::nextFrame();
      world().log().write("frame " + std::to_string(i));
    }
  }
  Routine waitThenLog(float seconds) {
    co_await engine::waitSeconds(seconds);
    world().log().write("waited");
  }
  Routine failing() {
    co_await engine::nextFrame();
    // This reference is never set, so using it on the next line fails inside the routine.
    engine::Ref<engine::SceneObject> nothing;
    world().log().write(nothing->name());
  }
  void step() override { world().log().write("step"); }
};

class RoutineTest : public EngineFixture {
 protected:
  // Creates the behaviour on first use, then runs one frame and clears the log so that tests start
  // from an empty one. The cached pointer is not reset when the object is destroyed, so do not
  // call this afterwards.
  Waiter& waiter() {
    if (w_ == nullptr) {
      w_ = &spawn("w").addComponent<Waiter>();
      stepFrames(1);
      world.log().clear();
    }
    return *w_;
  }
  Waiter* w_ = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOnceAFrameAfterTheSteps) {
  waiter().startRoutine(waiter().countFrames(2));
  EXPECT_EQ(logLines(), std::vector<std::string>{"started"});
  stepFrames(3);
  // The third frame holds a step alone, because the routine ended in the second.
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"started", "step", "frame 1", "step", "frame 2", "step"}));
}

TEST_F(RoutineTest, StoppedWithItsObject) {
  waiter().startRoutine(waiter().countFrames(5));
  stepFrames(1);
  world.destroyNow(waiter().object());
  stepFrames(3);
  EXPECT_EQ(world.log().count("frame 1"), 1u);
  EXPECT_FALSE(world.log().contains("frame 2"));
}

TEST_F(RoutineTest, StopRoutinesEndsThem) {
  waiter().startRoutine(waiter().countFrames(5));
  waiter().stopRoutines();
  stepFrames(2);
  EXPECT_FALSE(world.log().contains("frame 1"));
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
  waiter().startRoutine(waiter().waitThenLog(1.0f));
  stepSeconds(0.9);
  EXPECT_FALSE(world.log().contains("waited"));
  world.time().setTimeScale(0);
  stepSeconds(1);
  EXPECT_FALSE(world.log().contains("waited"));
  world.time().setTimeScale(1);
  // Only scaled time counts: 0.9 s, then nothing at scale 0, then 0.2 s, which passes the 1.0 s
  // wait.
  stepSeconds(0.2);
  EXPECT_TRUE(world.log().contains("waited"));
}

TEST_F(RoutineTest, AFailureIsLoggedAndEndsTheRoutine) {
  waiter().startRoutine(waiter().failing());
  stepFrames(3);
  EXPECT_EQ(linesStartingWith("MissingReference"),
            std::vector<std::string>{
                "MissingReference in Waiter.routine on \"w\": no SceneObject is set"});
}

}  // namespace
