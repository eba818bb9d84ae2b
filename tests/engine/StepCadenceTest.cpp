#include "engine/audio/StepCadence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::StepCadence;

namespace {

// Walks `seconds` at `speed` (metres a second, along x, at 60 calls a second) and counts the
// steps that fall due.
int stepsOf(float speed, float seconds, float stride, float climb = 0) {
  StepCadence cadence;
  cadence.reset({0, 0, 0}, stride);
  int steps = 0;
  const int calls = static_cast<int>(std::lround(seconds * 60));
  for (int i = 1; i <= calls; ++i) {
    const float t = static_cast<float>(i) / 60;
    if (cadence.advance({speed * t, climb * t, 0}, stride)) {
      ++steps;
    }
  }
  return steps;
}

TEST(StepCadenceTest, OneStepForEveryStrideTravelled) {
  struct Case {
    float speed;
    float stride;
    int steps;  // the first falls half a stride on
  };
  const Case cases[] = {
      {0, 0.8f, 0},  {1, 0.8f, 5}, {2, 0.8f, 10}, {4, 0.8f, 20},
      {8, 2.6f, 12}, {1, 0.0f, 0}, {1, -1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s, stride " << c.stride);
    EXPECT_EQ(stepsOf(c.speed, 4, c.stride), c.steps);
  }
}

TEST(StepCadenceTest, ClimbingAndFallingAreNoStrides) {
  EXPECT_EQ(stepsOf(0, 4, 0.8f, 3), 0);
  EXPECT_EQ(stepsOf(2, 4, 0.8f, 3), stepsOf(2, 4, 0.8f));
}

TEST(StepCadenceTest, ATeleportOrABadPositionStartsTheCountAfresh) {
  StepCadence cadence;
  cadence.reset({0, 0, 0}, 1);
  EXPECT_FALSE(cadence.advance({0.4f, 0, 0}, 1));
  EXPECT_FALSE(cadence.advance({50, 0, 0}, 1)) << "a jump of 49.6 m is no step";
  EXPECT_FALSE(cadence.advance({50.4f, 0, 0}, 1)) << "half a stride from the new place";
  EXPECT_TRUE(cadence.advance({50.6f, 0, 0}, 1));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(cadence.advance({nan, 0, 0}, 1));
  EXPECT_FALSE(cadence.advance({0, 0, 0}, 1));
  EXPECT_TRUE(cadence.advance({0.6f, 0, 0}, 1));
}

TEST(StepCadenceTest, FollowingKeepsTheTravelWithoutCountingTheWay) {
  StepCadence cadence;
  cadence.reset({0, 0, 0}, 1);
  cadence.follow({3, 0, 0});  // three metres in the air
  EXPECT_FALSE(cadence.advance({3.4f, 0, 0}, 1));
  EXPECT_TRUE(cadence.advance({3.6f, 0, 0}, 1));
  // A walker that was never placed starts where it is first seen.
  StepCadence fresh;
  EXPECT_FALSE(fresh.advance({10, 0, 0}, 1));
  EXPECT_TRUE(fresh.advance({10.5f, 0, 0}, 1));
}

}  // namespace
