/*
 * Checks engine::Quaternion by turning known vectors and comparing rotations with results worked
 * out by hand, with angles in degrees, Y up and a left-handed frame. Many tests loop over a table
 * of rows, and SCOPED_TRACE names the row in a failure message. Vectors, Euler angles and
 * rotations are compared through vectorNear, anglesNear and sameRotation, each with its own
 * tolerance as the last argument. The early tests fix the axis directions and the product order,
 * and the later ones lean on both when they build expected values from euler, angleAxis and
 * products. No state is shared between tests, so they can run in any order.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/MathAssertions.h"

using engine::Quaternion;
using engine::Vector3;
using test::anglesNear;
using test::sameRotation;
using test::vectorNear;

namespace {

// Suits values of about unit size, where float keeps roughly seven digits. Checks on degrees or on
// longer vectors pass a looser bound of their own.
constexpr float kTight = 1e-5f;

// One row of the table: rotation * input must land on expected.
struct ReferenceRotation {
  const char* name;
  Quaternion rotation;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, FollowsTheLeftHandedYUpConventions) {
  // Quarter turns make the signs easy to follow: yaw 90 takes +z to +x and +x to -z. The half turn
  // about up negates x and z only, so {1, 2, 3} becomes {-1, 2, -3}. An axis of length 7 must turn
  // exactly like a unit one, and a zero axis gives no direction to turn about, so its 90 degrees
  // are ignored.
  const ReferenceRotation cases[] = {
      {"yaw turns forward right", Quaternion::euler(0, 90, 0), Vector3::forward(),
       Vector3::right()},
      {"yaw turns right back", Quaternion::euler(0, 90, 0), Vector3::right(), Vector3::back()},
      {"pitch turns forward down", Quaternion::euler(90, 0, 0), Vector3::forward(),
       Vector3::down()},
      {"pitch turns up forward", Quaternion::euler(90, 0, 0), Vector3::up(), Vector3::forward()},
      {"roll turns up left", Quaternion::euler(0, 0, 90), Vector3::up(), Vector3::left()},
      {"roll turns right up", Quaternion::euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {"axis yaw", Quaternion::angleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {"axis pitch", Quaternion::angleAxis(90, Vector3::right()), Vector3::forward(),
       Vector3::down()},
      {"axis roll", Quaternion::angleAxis(90, Vector3::forward()), Vector3::up(), Vector3::left()},
      {"negative yaw turns forward left", Quaternion::euler(0, -90, 0), Vector3::forward(),
       Vector3::left()},
      {"unnormalised axis", Quaternion::angleAxis(90, {0, 7, 0}), Vector3::forward(),
       Vector3::right()},
      {"half turn", Quaternion::angleAxis(180, Vector3::up()), {1, 2, 3}, {-1, 2, -3}},
      {"zero axis is identity", Quaternion::angleAxis(90, Vector3::zero()), {1, 2, 3}, {1, 2, 3}},
  };
  for (const ReferenceRotation& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_PRED_FORMAT3(vectorNear, c.rotation * c.input, c.expected, kTight);
  }
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
  const Quaternion yaw = Quaternion::euler(0, 90, 0);
  const Quaternion pitch = Quaternion::euler(90, 0, 0);
  // Pitch first sends forward down, which yaw leaves alone; yaw first sends it right.
  EXPECT_PRED_FORMAT3(vectorNear, (yaw * pitch) * Vector3::forward(), Vector3::down(), kTight);
  EXPECT_PRED_FORMAT3(vectorNear, (pitch * yaw) * Vector3::forward(), Vector3::right(), kTight);

  // Quarter turns leave many components at zero, which can hide a wrong term in the product. These
  // generic angles fill them all, and turning by a * b must equal turning by b and then by a.
  const Quaternion a = Quaternion::euler(10, 20, 30);
  const Quaternion b = Quaternion::euler(-40, 50, 60);
  const Vector3 v{0.3f, -1.2f, 2.5f};
  EXPECT_PRED_FORMAT3(vectorNear, (a * b) * v, a * (b * v), kTight);
}

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYaw) {
  const Vector3 angles{30, 40, 50};
  const Vector3 v{0.3f, -1.2f, 2.5f};
  // The innermost product acts first: roll about forward, then pitch about right, then yaw about
  // up, each about a fixed world axis. Any other nesting gives a different vector for these
  // angles.
  const Vector3 stepwise = Quaternion::angleAxis(angles.y, Vector3::up()) *
                           (Quaternion::angleAxis(angles.x, Vector3::right()) *
                            (Quaternion::angleAxis(angles.z, Vector3::forward()) * v));
  EXPECT_PRED_FORMAT3(vectorNear, Quaternion::fromEuler(angles) * v, stepwise, kTight);
}

// Input angles go through fromEuler and come back from toEuler, possibly as a different triple for
// the same orientation.
struct EulerCase {
  Vector3 input;
  Vector3 expected;  // what toEuler reports
};

TEST(QuaternionTest, ToEulerReportsCanonicalAngles) {
  // Reported angles lie in [0, 360), so -30 reads as 330 and a roll of -370 as 350. In the gimbal
  // rows only a sum or difference of yaw and roll survives: {90, 30, 20} gives yaw 30 - 20 = 10,
  // {90, 0, 45} gives 0 - 45 = -45, read as 315, and {-90, 30, 20} gives 30 + 20 = 50. Roll is
  // then 0.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 370, -370}, {10, 10, 350}},
      {{45, 180, 90}, {45, 180, 90}},
      {{0, 0, 180}, {0, 0, 180}},
      {{89.9f, 10, 20}, {89.9f, 10, 20}},
      {{-89.9f, 10, 20}, {270.1f, 10, 20}},
      // Beyond +-90 pitch the same orientation is reported with yaw and roll turned by 180.
      {{135, 0, 0}, {45, 180, 180}},
      {{-135, 0, 0}, {315, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Gimbal lock: roll folds into yaw (minus roll looking down, plus roll looking up).
      {{90, 30, 20}, {90, 10, 0}},
      {{90, 0, 45}, {90, 315, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, -30}, {270, 330, 0}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(c.input.toString());
    const Quaternion q = Quaternion::fromEuler(c.input);
    // Near the pole the sine of the pitch hardly changes, so a tiny float error becomes a larger
    // error in degrees. That is why rows such as 89.9 need 0.01 here.
    EXPECT_PRED_FORMAT3(anglesNear, q.toEuler(), c.expected, 0.01f);
    // Different numbers are fine as long as the orientation is kept: {135, 0, 0} reads as {45,
    // 180, 180}, and feeding that back must rebuild q.
    EXPECT_PRED_FORMAT3(sameRotation, Quaternion::fromEuler(q.toEuler()), q, kTight);
  }
}

TEST(QuaternionTest, PoseReachedAtThePoleByCompositionPutsTheTwistInYaw) {
  // Products land a few 1e-8 off the pole; that must still count as straight up or down.
  struct Case {
    const char* name;
    Quaternion rotation;
    Vector3 expected;
  };
  // Reaches pitch 90 as 60 plus 30 through products, so rounding enters where euler(90, ...) might
  // not show it. Roll stands rightmost and acts first. Looking down, the expected yaw is yaw -
  // roll: 10 - 20 = -10, read as 350.
  const auto tiltedDown = [](float yaw, float roll) {
    return Quaternion::euler(0, yaw, 0) * Quaternion::euler(60, 0, 0) *
           Quaternion::euler(30, 0, 0) * Quaternion::euler(0, 0, roll);
  };
  // Horizontal unit vector at the given yaw, used below as the up hint. Looking down, the top of
  // the view points along the heading, but looking up it points away from it, hence the minus sign
  // in the row for 200.
  const auto heading = [](float degrees) {
    return Quaternion::angleAxis(degrees, Vector3::up()) * Vector3::forward();
  };
  const Case cases[] = {
      {"down, yaw 10 roll 20", tiltedDown(10, 20), {90, 350, 0}},
      {"down, yaw 200 roll 20", tiltedDown(200, 20), {90, 180, 0}},
      {"down, yaw 300 roll 20", tiltedDown(300, 20), {90, 280, 0}},
      {"look down, top toward 123",
       Quaternion::lookRotation(Vector3::down(), heading(123)),
       {90, 123, 0}},
      {"look up, top toward 200",
       Quaternion::lookRotation(Vector3::up(), -heading(200)),
       {270, 200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_PRED_FORMAT3(anglesNear, c.rotation.toEuler(), c.expected, 1e-3f);
  }
}

TEST(QuaternionTest, EulerRoundTripKeepsTheRotationOverAGrid) {
  // Steps of 15 degrees hit the gimbal poles and the wrap points; the offsets add generic values.
  for (float pitch = -180.0f; pitch <= 180.0f; pitch += 15.0f) {
    for (float yaw = -180.0f; yaw <= 180.0f; yaw += 15.0f) {
      // The two 90 degree rolls and the 180 meet the pitch poles here, while -7.5 and 33 stay off
      // the 15 degree steps. ASSERT is used inside the loops, so the first bad triple ends the
      // test instead of flooding the log with up to 4375 of them.
      for (float roll : {-165.0f, -90.0f, -7.5f, 0.0f, 33.0f, 90.0f, 180.0f}) {
        const Vector3 input{pitch, yaw + 0.5f, roll};
        const Quaternion q = Quaternion::fromEuler(input);
        const Vector3 angles = q.toEuler();
        // The range is half open: a full turn has to come back as 0, never as 360.
        for (float a : {angles.x, angles.y, angles.z}) {
          ASSERT_GE(a, 0.0f) << input;
          ASSERT_LT(a, 360.0f) << input;
        }
        // Pitch may not fall strictly between 90 and 270. Such orientations are reported with yaw
        // and roll turned by 180, which leaves one range of pitch for code that reads the angles.
        ASSERT_TRUE(angles.x <= 90.0f || angles.x >= 270.0f) << input << " -> " << angles;
        ASSERT_PRED_FORMAT3(sameRotation, Quaternion::fromEuler(angles), q, kTight) << input;
      }
    }
  }
}

TEST(QuaternionTest, ToAngleAxisReportsTheShorterTurn) {
  // The expected axis is not listed, because the loop checks it by rebuilding the rotation from
  // the reported pair.
  struct Case {
    float degrees;
    Vector3 axis;
    float expectedDegrees;
  };
  // Reported angles stay within 0 to 180. A turn of 270 about up is the same as 90 about down, and
  // -45 about +x the same as 45 about -x, so the axis flips along with the angle. Both 0 and 360
  // read as 0.
  const Case cases[] = {
      {90, Vector3::up(), 90}, {270, Vector3::up(), 90},      {-45, {3, 0, 0}, 45},
      {180, {0, 0, 2}, 180},   {0.01f, {1, 2, 3}, 0.01f},     {0, Vector3::up(), 0},
      {360, Vector3::up(), 0}, {123, {-1, 0.5f, 0.25f}, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " about " + c.axis.toString());
    const Quaternion q = Quaternion::angleAxis(c.degrees, c.axis);
    // No valid result is negative, so a call that leaves the output untouched fails below.
    float degrees = -1.0f;
    Vector3 axis;
    q.toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f);
    // Holds for the zero turns too, where no axis is defined but callers still get a usable unit
    // vector.
    EXPECT_NEAR(axis.magnitude(), 1.0f, kTight);
    EXPECT_PRED_FORMAT3(sameRotation, Quaternion::angleAxis(degrees, axis), q, kTight);
  }
  float degrees = -1.0f;
  Vector3 axis;
  // With no turn there is no natural axis, so the fallback is fixed as right, and both outputs are
  // compared exactly.
  Quaternion::identity().toAngleAxis(degrees, axis);
  EXPECT_EQ(degrees, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::euler(25, -70, 110);
  const Vector3 v{4, -5, 6};
  // The vector is almost 9 long, so rounding errors grow with it and the bound is ten times
  // kTight.
  EXPECT_PRED_FORMAT3(vectorNear, q.inverse() * (q * v), v, 1e-4f);
  EXPECT_PRED_FORMAT3(sameRotation, q * q.inverse(), Quaternion::identity(), kTight);

  // A scaled quaternion still inverts to the reciprocal.
  const Quaternion doubled{2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w};
  // Both factors would have length 2 if inverse only negated x, y and z, and the product would be
  // 4 instead of 1. Dividing by the squared length, 4, brings it back to the identity.
  const Quaternion product = doubled * doubled.inverse();
  EXPECT_PRED_FORMAT3(sameRotation, product, Quaternion::identity(), kTight);
}

TEST(QuaternionTest, NormalizedHasUnitLengthAndZeroFallsBackToIdentity) {
  const Quaternion q = Quaternion{1, 2, 3, 4}.normalized();
  EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, kTight);
  // Scaling by one factor keeps ratios, so w / x stays 4 / 1 after the length of sqrt(30) is
  // divided out.
  EXPECT_NEAR(q.w / q.x, 4.0f, kTight);
  // Dividing by a zero length would give NaN. The zero tolerance asks for the identity itself, not
  // something close to it.
  EXPECT_PRED_FORMAT3(sameRotation, (Quaternion{0, 0, 0, 0}.normalized()), Quaternion::identity(),
                      0.0f);
}

// Arguments for lookRotation. Forward need not have unit length, and up is only a hint that need
// not be perpendicular to it.
struct LookCase {
  Vector3 forward;
  Vector3 up;
};

TEST(QuaternionTest, LookRotationAimsForwardAndKeepsUpNearTheHint) {
  // The row with up pointing down expects an upside-down view. The last row looks almost straight
  // along the hint, but a sideways part of about 0.001 remains and must still decide the roll.
  const LookCase cases[] = {
      {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()},
      {Vector3::back(), Vector3::up()},    {{1, 1, 1}, Vector3::up()},
      {{0, -1, 1}, Vector3::up()},         {{3, 0, -4}, {0, 1, 0.5f}},
      {{0.2f, 0.1f, 5}, {1, 1, 0}},        {Vector3::forward(), Vector3::down()},
      {{0.001f, 1, 0}, Vector3::up()},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.forward.toString() + " up " + c.up.toString());
    const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
    const Vector3 forward = c.forward.normalized();
    // The best up is the hint with its forward part removed.
    const Vector3 bestUp = Vector3::projectOnPlane(c.up, forward).normalized();
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, kTight);
    EXPECT_PRED_FORMAT3(vectorNear, q * Vector3::forward(), forward, 1e-4f);
    // Looser than the forward check because of that last row: normalising a remainder of length
    // 0.001 magnifies its rounding error about a thousand times.
    EXPECT_PRED_FORMAT3(vectorNear, q * Vector3::up(), bestUp, 1e-3f);
  }
  // Leaving out the hint must act like world up, and the length 2 of forward must not matter.
  EXPECT_PRED_FORMAT3(sameRotation, (Quaternion::lookRotation({0, 0, 2})), Quaternion::identity(),
                      kTight);
}

TEST(QuaternionTest, LookRotationRebuildsARotationFromItsOwnAxes) {
  // Half turns about each axis and wide turns about skewed ones reach every branch of the
  // matrix-to-quaternion conversion.
  const Quaternion cases[] = {
      Quaternion::identity(),
      Quaternion::angleAxis(180, Vector3::right()),
      Quaternion::angleAxis(180, Vector3::up()),
      Quaternion::angleAxis(180, Vector3::forward()),
      Quaternion::angleAxis(150, {1, 0.2f, 0.1f}),
      Quaternion::angleAxis(160, {0.1f, 1, -0.3f}),
      Quaternion::angleAxis(170, {-0.2f, 0.1f, 1}),
      Quaternion::euler(30, 200, -75),
      Quaternion::euler(-80, 45, 160),
  };
  for (const Quaternion& q : cases) {
    SCOPED_TRACE(::testing::Message() << q);
    // Where forward and up end up fixes the whole rotation, since right follows from them. Passing
    // both images back must therefore return q, up to rounding.
    EXPECT_PRED_FORMAT3(sameRotation,
                        Quaternion::lookRotation(q * Vector3::forward(), q * Vector3::up()), q,
                        1e-5f);
  }
}

TEST(QuaternionTest, LookRotationHandlesDegenerateInput) {
  // A zero forward gives no direction to aim at, so the identity is the agreed result.
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::lookRotation(Vector3::zero()),
                      Quaternion::identity(), 0.0f);
  // No usable up hint: forward must still be met, without NaN.
  const LookCase cases[] = {
      {{0, 5, 0}, Vector3::up()},
      {Vector3::down(), Vector3::up()},
      {Vector3::right(), Vector3::zero()},
      {Vector3::back(), Vector3::forward()},
  };
  // The first and last two hints are parallel, opposite or zero after removing the forward part,
  // so any roll is acceptable and only forward is checked.
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.forward.toString() + " up " + c.up.toString());
    const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
    // Also catches NaN, since a comparison with NaN fails.
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, kTight);
    EXPECT_PRED_FORMAT3(vectorNear, q * Vector3::forward(), c.forward.normalized(), kTight);
  }
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
  struct Case {
    Vector3 from;
    Vector3 to;
  };
  // For opposite vectors the cross product is zero and gives no axis, so any perpendicular one
  // will do as long as the half turn lands on the target. The last row is only 0.001 away from
  // that case. Lengths differ in some rows because only directions count.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()},
      {{1, 2, 3}, {-2, 0.5f, 4}},
      {{5, 0, 0}, {0, 0, 0.1f}},
      {Vector3::up(), Vector3::up()},
      {Vector3::forward(), Vector3::back()},
      {Vector3::right(), Vector3::left()},
      {Vector3::up(), Vector3::down()},
      {{1, 1, 1}, {-1, -1, -1}},
      {Vector3::forward(), {0.001f, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.toString() + " to " + c.to.toString());
    const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
    EXPECT_PRED_FORMAT3(vectorNear, q * c.from.normalized(), c.to.normalized(), 1e-5f);
    // Reaching the target is not enough, as an extra twist about it would pass the check above.
    // The turn must be exactly as large as the angle between the two vectors.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 1e-3f);
  }
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::fromToRotation(Vector3::zero(), Vector3::up()),
                      Quaternion::identity(), 0.0f);
}

TEST(QuaternionTest, SlerpHitsEndpointsAndClampsT) {
  const Quaternion a = Quaternion::euler(10, 20, 30);
  const Quaternion b = Quaternion::euler(-50, 120, 0);
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(a, b, 0), a, kTight);
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(a, b, 1), b, kTight);
  // Values of t outside 0 to 1 stop at the nearer end: -1 gives a and 2 gives b.
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(a, b, -1), a, kTight);
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(a, b, 2), b, kTight);
  // With equal ends the angle between them is zero, and the plain slerp weights would divide by
  // its sine.
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(a, a, 0.5f), a, kTight);
}

TEST(QuaternionTest, SlerpTurnsAtConstantSpeedTheShortWay) {
  struct Case {
    const char* name;
    Quaternion to;
    float t;
    Quaternion expected;
  };
  const Quaternion yaw90 = Quaternion::euler(0, 90, 0);
  // A quaternion and its negation are the same rotation, so the negated target must still give 45
  // at the midpoint and not -135 by the long way. Likewise 270 is reached through -90, which puts
  // the midpoint at -45. The wide row gives 0.1 * 170 = 17.
  const Case cases[] = {
      {"midpoint", yaw90, 0.5f, Quaternion::euler(0, 45, 0)},
      {"quarter", yaw90, 0.25f, Quaternion::euler(0, 22.5f, 0)},
      {"negated target", -yaw90, 0.5f, Quaternion::euler(0, 45, 0)},
      {"270 is -90", Quaternion::euler(0, 270, 0), 0.5f, Quaternion::euler(0, -45, 0)},
      {"nearly equal", Quaternion::euler(0, 0.5f, 0), 0.5f, Quaternion::euler(0, 0.25f, 0)},
      {"wide", Quaternion::euler(0, 170, 0), 0.1f, Quaternion::euler(0, 17, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerp(Quaternion::identity(), c.to, c.t),
                        c.expected, kTight);
  }
  // Without the clamp, t = 2 carries on past the target at the same speed: 2 * 90 = 180.
  EXPECT_PRED_FORMAT3(sameRotation, Quaternion::slerpUnclamped(Quaternion::identity(), yaw90, 2),
                      Quaternion::euler(0, 180, 0), kTight);

  // A normalised lerp would bunch up in the middle; slerp covers equal angles in equal steps.
  const Quaternion from = Quaternion::euler(0, 0, 0);
  const Quaternion to = Quaternion::euler(60, 150, 0);
  const float total = Quaternion::angle(from, to);
  for (float t = 0.1f; t < 1.0f; t += 0.1f) {
    // Adding 0.1f repeatedly gathers rounding, but the same t goes into both sides, so it does not
    // affect the check.
    EXPECT_NEAR(Quaternion::angle(from, Quaternion::slerp(from, to, t)), t * total, 0.01f) << t;
  }
}

TEST(QuaternionTest, AngleMeasuresTheSmallestTurn) {
  struct Case {
    Quaternion a;
    Quaternion b;
    float expected;
  };
  const Quaternion q = Quaternion::euler(30, 60, 90);
  // The 0.01 rows guard small angles: the cosine of half that turn differs from 1 by about 4e-9,
  // less than float can show, so an arc cosine of the dot product would read 0. Multiplying on the
  // right turns about q's own axes and on the left about world axes, and the angle is the same
  // either way.
  const Case cases[] = {
      {Quaternion::identity(), Quaternion::identity(), 0},
      {Quaternion::identity(), Quaternion::euler(0, 90, 0), 90},
      {Quaternion::identity(), Quaternion::euler(0, 270, 0), 90},
      {Quaternion::identity(), Quaternion::euler(180, 0, 0), 180},
      {q, -q, 0},
      {q, q * Quaternion::angleAxis(0.01f, {1, 2, 3}), 0.01f},
      {q, Quaternion::angleAxis(40, {1, -1, 0}) * q, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.expected));
    EXPECT_NEAR(Quaternion::angle(c.a, c.b), c.expected, 1e-3f);
    // Swapping the operands must not change the result or its sign.
    EXPECT_NEAR(Quaternion::angle(c.b, c.a), c.expected, 1e-3f);
  }
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
  struct Case {
    float maxDegrees;
    Quaternion expected;
  };
  const Quaternion to = Quaternion::euler(0, 90, 0);
  // A limit of 30 covers a third of the 90 degrees, and 500 stops at the target without
  // overshooting. A negative limit moves away from the target, so -30 ends at yaw -30.
  const Case cases[] = {
      {30, Quaternion::euler(0, 30, 0)},   {90, to}, {500, to}, {0, Quaternion::identity()},
      {-30, Quaternion::euler(0, -30, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxDegrees));
    EXPECT_PRED_FORMAT3(sameRotation,
                        Quaternion::rotateTowards(Quaternion::identity(), to, c.maxDegrees),
                        c.expected, kTight);
  }
}

// Angles set by content and compared against table bounds come back exactly, not 3e-5 off.
TEST(QuaternionEulerReadBackTest, AuthoredAnglesReadBackExactly) {
  for (float a : {0.0f, 1.0f, 17.5f, 18.0f, 20.0f, 25.0f, 90.0f, 340.0f, 341.0f, 350.0f, 355.0f,
                  359.0f, 359.5f}) {
    const Vector3 back = Quaternion::fromEuler({a, 0, 0}).toEuler();
    // Exact on purpose of the contract: floats between 256 and 512 lie about 3e-5 apart, so a
    // result one step below 341 would fail a test such as "at least 341".
    EXPECT_EQ(back.x, a) << a;
    const Vector3 yawBack = Quaternion::fromEuler({0, a, 0}).toEuler();
    EXPECT_EQ(yawBack.y, a) << a;
  }
}

}  // namespace
