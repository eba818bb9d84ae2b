/*
 * Pins down the MathUtil helpers with tables of inputs and results, exact where a value must land
 * on its target and tolerant where rounding is expected. The damping tests call smoothDamp in a
 * loop, since it moves one time step per call and keeps its state in a velocity the caller owns.
 * Each motion therefore has its own velocity variable, carried unchanged from one call to the
 * next.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/MathAssertions.h"

using engine::MathUtil;
using engine::Vector3;
using test::vectorNear;

namespace {

TEST(MathUtilTest, ClampLerpAndInverseLerp) {
  EXPECT_EQ(MathUtil::clamp(5, 0, 3), 3);
  EXPECT_EQ(MathUtil::clamp(-5, 0, 3), 0);
  EXPECT_EQ(MathUtil::clamp(2, 0, 3), 2);
  EXPECT_EQ(MathUtil::clamp01(1.5f), 1);
  EXPECT_EQ(MathUtil::lerp(10, 20, 0.25f), 12.5f);
  // The fraction is clamped to 0..1, so 2 gives the end value 20 and not 30.
  EXPECT_EQ(MathUtil::lerp(10, 20, 2), 20);
  EXPECT_EQ(MathUtil::lerp(10, 20, -2), 10);
  EXPECT_EQ(MathUtil::inverseLerp(10, 20, 12.5f), 0.25f);
  // Bounds may run downwards: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_EQ(MathUtil::inverseLerp(20, 10, 12.5f), 0.75f);
  EXPECT_EQ(MathUtil::inverseLerp(10, 20, 30), 1);
  // An empty range gives 0 instead of a division by zero.
  EXPECT_EQ(MathUtil::inverseLerp(10, 10, 30), 0);
}

TEST(MathUtilTest, RepeatWrapsIntoHalfOpenRange) {
  struct Case {
    float t, length, expected;
  };
  // Results lie from 0 up to but not including the length, so -90 becomes 270 and 360 becomes 0.
  // For -1e-8, adding 360 rounds to 360 itself in float, which is outside the range, so 0 is
  // expected.
  const Case cases[] = {
      {370, 360, 10},  {-90, 360, 270},  {360, 360, 0},    {-360, 360, 0},
      {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {-1e-8f, 360, 0}, {0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtil::repeat(c.t, c.length), c.expected) << c.t << " in " << c.length;
  }
}

TEST(MathUtilTest, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, expected;
  };
  // Results lie above -180 and up to 180, so a half turn is +180 whichever way it is asked for.
  // From -45 to 405 is 450, which is 90 after a whole turn is dropped.
  const Case cases[] = {
      {10, 30, 20},  {30, 10, -20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
      {180, 0, 180}, {720, 0, 0},   {0, 540, 180}, {-45, 405, 90}, {90, 89, -1},  {0, 181, -179},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtil::deltaAngle(c.current, c.target), c.expected)
        << c.current << " -> " << c.target;
  }
}

TEST(MathUtilTest, LerpAngleAndMoveTowardsAngleFollowTheShortTurn) {
  // The result is not wrapped back: 350 plus half of the 20 degree turn is 360, not 0.
  EXPECT_FLOAT_EQ(MathUtil::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(MathUtil::lerpAngle(10, 350, 0.25f), 5);
  // The fraction is clamped to 1, so the whole turn of -20 is applied: 10 - 20 = -10, left as it
  // is and not turned into 350.
  EXPECT_FLOAT_EQ(MathUtil::lerpAngle(10, 350, 3), -10);

  struct Case {
    float current, target, maxDelta, expected;
  };
  // A step that falls short counts on from current, 350 + 5 = 355. One that can reach the target
  // returns the target as given, so 350 to 10 with 30 to spend gives 10 and not 370.
  const Case cases[] = {
      {350, 10, 5, 355}, {10, 350, 5, 5}, {350, 10, 30, 10}, {0, 90, 90, 90}, {0, 0, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtil::moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
  }
}

TEST(MathUtilTest, MoveTowardsLandsExactlyOnTarget) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // Compared without tolerance: when the step is larger than the gap, 0.1f itself has to come
  // back, not a sum close to it.
  const Case cases[] = {
      {0, 10, 3, 3}, {0, -10, 3, -3}, {0, 0.1f, 3, 0.1f}, {5, 5, 1, 5}, {0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::moveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
  }
}

TEST(MathUtilTest, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance grows with the values: at a million a gap of 0.5 passes and 8 fails, while near
  // zero a fixed one takes over, passing 1e-7 but not 1e-4. Equal infinities are a case of their
  // own because their difference is NaN.
  const Case cases[] = {
      {1, 1, true},
      {1, 1.0000001f, true},
      {1, 1.001f, false},
      {0, 1e-7f, true},
      {0, 1e-4f, false},
      {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 8, false},
      {-2, 2, false},
      {std::sin(MathUtil::kPi), 0, true},
      {MathUtil::kInfinity, MathUtil::kInfinity, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(MathUtil::approximately(c.b, c.a), c.expected) << c.b << " ~ " << c.a;
  }
}

TEST(MathUtilTest, SignTreatsZeroAsPositive) {
  EXPECT_EQ(MathUtil::sign(3), 1);
  EXPECT_EQ(MathUtil::sign(0), 1);
  // Negative zero compares equal to zero, so its sign bit must not decide.
  EXPECT_EQ(MathUtil::sign(-0.0f), 1);
  EXPECT_EQ(MathUtil::sign(-1e-30f), -1);
}

TEST(MathUtilTest, AngleConstantsConvertBothWays) {
  EXPECT_FLOAT_EQ(180 * MathUtil::kDeg2Rad, MathUtil::kPi);
  EXPECT_FLOAT_EQ(MathUtil::kPi * MathUtil::kRad2Deg, 180);
}

// Start and target must differ, since progress is measured as a fraction of the distance between
// them.
struct DampCase {
  float start;
  float target;
  float smoothTime;
  float deltaTime;
};

// Fraction of the distance a critically damped spring (omega = 2 / T) starting at rest still has
// to go after t seconds.
float springRemaining(float t, float smoothTime) {
  // At one smooth time omegaT is 2 and 3 * exp(-2), about 41%, is left. At four it is 8 and 9 *
  // exp(-8), about 0.3%, is left, well inside the 1% limit tested below.
  const float omegaT = 2.0f * t / smoothTime;
  return (1.0f + omegaT) * std::exp(-omegaT);
}

TEST(MathUtilTest, SmoothDampApproachesWithoutOvershootAtTheSpringRate) {
  const DampCase cases[] = {
      {0, 10, 0.3f, 1.0f / 60}, {10, 0, 0.3f, 1.0f / 60}, {-5, 5, 1, 1.0f / 144},
      {100, -3, 2, 1.0f / 30},  {0, 1, 0.05f, 0.02f},     {0, 1, 0.1f, 0.25f},
  };
  for (const DampCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target << " T " << c.smoothTime
                                      << " dt " << c.deltaTime);
    const float distance = std::abs(c.target - c.start);
    float value = c.start;
    float velocity = 0;
    float remaining = 1;
    // Six smooth times, rounded because the division may fall just short of a whole number: 6 *
    // 0.3 s at 60 steps a second is 108 steps.
    const int steps = static_cast<int>(std::lround(6 * c.smoothTime / c.deltaTime));
    for (int i = 1; i <= steps; ++i) {
      value = MathUtil::smoothDamp(value, c.target, velocity, c.smoothTime, c.deltaTime);
      // The signs cancel, so this runs from 1 at the start to 0 at the target in either direction
      // and is negative beyond it. From 10 to 0 with value 4 it is -4 / -10 = 0.4.
      const float nowRemaining = (c.target - value) / (c.target - c.start);
      ASSERT_GE(nowRemaining, 0.0f) << "passed the target at step " << i;
      ASSERT_LE(nowRemaining, remaining) << "moved away at step " << i;
      remaining = nowRemaining;
      const float t = static_cast<float>(i) * c.deltaTime;
      // The 0.25 s step is the one case left out: it must not overshoot and must settle, but need
      // not follow the spring curve.
      if (c.deltaTime < 0.05f) {
        ASSERT_NEAR(remaining, springRemaining(t, c.smoothTime), 0.01f) << "at " << t << " s";
      }
      // Picks the step nearest to four smooth times, as no step need fall on it exactly. With T
      // 0.1 and steps of 0.25 s that is step 2, at 0.5 s against 0.4 s.
      if (std::abs(t - 4 * c.smoothTime) < 0.5f * c.deltaTime) {
        EXPECT_LT(remaining * distance, 0.01f * distance) << "not settled after 4 smooth times";
      }
    }
  }
}

TEST(MathUtilTest, SmoothDampWithoutElapsedTimeChangesNothing) {
  // Zero and negative time are both no-ops, even for the current value that already equals the
  // target: the velocity must survive too, not be reset to zero.
  for (float deltaTime : {0.0f, -0.1f}) {
    for (float current : {0.0f, 3.0f, 10.0f}) {
      float velocity = 2.5f;
      EXPECT_EQ(MathUtil::smoothDamp(current, 3, velocity, 0.5f, deltaTime), current);
      EXPECT_EQ(velocity, 2.5f);
    }
    Vector3 velocity{1, 2, 3};
    const Vector3 current{4, 5, 6};
    EXPECT_EQ(MathUtil::smoothDamp(current, Vector3::zero(), velocity, 0.5f, deltaTime), current);
    EXPECT_EQ(velocity, (Vector3{1, 2, 3}));
  }
}

TEST(MathUtilTest, SmoothDampWithARunningStartStopsOnTheTarget) {
  struct Case {
    float start, target, velocity;
  };
  // Fast enough toward the target that the spring alone would swing past it.
  const Case cases[] = {{0, 1, 50}, {1, 0, -50}, {-3, -2, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target << " at " << c.velocity);
    float value = c.start;
    float velocity = c.velocity;
    Vector3 point{c.start, 0, 0};
    Vector3 pointVelocity{c.velocity, 0, 0};
    // One second is only two smooth times, when a spring from rest would still have about 9% to
    // go. The exact matches after the loop therefore need the motion to stop on the target and
    // clear its velocity.
    for (int i = 0; i < 60; ++i) {
      value = MathUtil::smoothDamp(value, c.target, velocity, 0.5f, 1.0f / 60);
      point = MathUtil::smoothDamp(point, {c.target, 0, 0}, pointVelocity, 0.5f, 1.0f / 60);
      // Multiplying by the direction of travel makes negative mean "past the target" both ways:
      // going from 1 down to 0, a value of -0.1 gives 0.1 * -1 = -0.1 and fails.
      ASSERT_GE((c.target - value) * MathUtil::sign(c.velocity), 0.0f) << "step " << i;
      ASSERT_GE((c.target - point.x) * MathUtil::sign(c.velocity), 0.0f) << "step " << i;
    }
    EXPECT_EQ(value, c.target);
    EXPECT_EQ(velocity, 0.0f);
    EXPECT_EQ(point, (Vector3{c.target, 0, 0}));
    EXPECT_EQ(pointVelocity, Vector3::zero());
  }
}

TEST(MathUtilTest, SmoothDampHonoursMaxSpeedAndTinySmoothTimes) {
  float value = 0;
  float velocity = 0;
  float fastest = 0;
  constexpr float kMaxSpeed = 5;
  constexpr float kDeltaTime = 0.01f;
  // At 5 units a second the 100 units take at least 20 s, or 2000 steps; the limit of 3000 leaves
  // room for speeding up and slowing down.
  for (int i = 0; i < 3000 && value < 100; ++i) {
    const float next = MathUtil::smoothDamp(value, 100, velocity, 0.5f, kDeltaTime, kMaxSpeed);
    // Speed is taken from the distance moved, not from the velocity variable, which could differ
    // from it.
    fastest = std::max(fastest, (next - value) / kDeltaTime);
    value = next;
  }
  EXPECT_LE(fastest, kMaxSpeed * 1.001f);
  // Shows that the cap was reached; without this a motion that crawled all the way would pass the
  // upper limit.
  EXPECT_GT(fastest, kMaxSpeed * 0.95f);
  EXPECT_NEAR(value, 100, 0.01f);

  // A zero smoothing time is clamped instead of dividing by zero; it snaps almost at once.
  float snapVelocity = 0;
  const float snapped = MathUtil::smoothDamp(0, 1, snapVelocity, 0, 1.0f / 60);
  EXPECT_TRUE(std::isfinite(snapVelocity));
  EXPECT_NEAR(snapped, 1, 1e-3f);
}

TEST(MathUtilTest, SmoothDampVectorMovesStraightAndStopsAtTarget) {
  const Vector3 start{1, 2, 3};
  const Vector3 target{-3, 6, 5};
  const Vector3 direction = (target - start).normalized();
  Vector3 value = start;
  Vector3 velocity;
  float remaining = (target - start).magnitude();
  for (int i = 0; i < 240; ++i) {
    value = MathUtil::smoothDamp(value, target, velocity, 0.5f, 1.0f / 120);
    // Stays on the segment from start to target, never beyond it.
    const Vector3 offset = target - value;
    // The projection keeps just the sideways part of the offset, so zero means the point is on the
    // line. The dot product below then tells which side of the target it is on.
    ASSERT_PRED_FORMAT3(vectorNear, Vector3::projectOnPlane(offset, direction), Vector3::zero(),
                        1e-4f);
    ASSERT_GE(Vector3::dot(offset, direction), 0.0f) << "passed the target at step " << i;
    ASSERT_LE(offset.magnitude(), remaining) << "moved away at step " << i;
    remaining = offset.magnitude();
  }
  // 240 steps = 4 smooth times.
  EXPECT_LT(remaining, 0.01f * (target - start).magnitude());

  // One second at a 10 m/s cap toward a point 50 m away covers nearly, but not over, 10 m.
  Vector3 capped = Vector3::zero();
  Vector3 cappedVelocity;
  for (int i = 0; i < 100; ++i) {
    capped = MathUtil::smoothDamp(capped, {30, 40, 0}, cappedVelocity, 0.2f, 0.01f, 10);
  }
  EXPECT_LE(capped.magnitude(), 10.0f);
  EXPECT_GT(capped.magnitude(), 9.0f);
}

TEST(MathUtilTest, FormatFixedRoundsLikePrintfWithoutNegativeZero) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // Exact halves go to the even digit, so 2.5 gives "2" and 3.5 gives "4". 0.35f and 1.005f are
  // stored slightly below their decimal values and round down. A negative value that rounds to
  // zero loses its minus sign.
  const Case cases[] = {
      {50, 1, "50.0"},    {-0.5f, 1, "-0.5"}, {0.25f, 1, "0.2"},   {0.35f, 1, "0.3"},
      {0.75f, 1, "0.8"},  {2.5f, 0, "2"},     {3.5f, 0, "4"},      {-0.04f, 1, "0.0"},
      {-0.0f, 2, "0.00"}, {-0.4f, 0, "0"},    {1.005f, 2, "1.00"}, {123.456f, 3, "123.456"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::formatFixed(c.value, c.decimals), c.text) << c.value;
  }
}

}  // namespace
