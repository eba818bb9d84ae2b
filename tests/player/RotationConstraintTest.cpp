/*
 * Checks that RotationConstraint keeps one local Euler angle of its object within an arc around
 * the angle it started with. Each case poses a pivot, runs one frame so that the component takes
 * its start angle, then turns the pivot and runs a second frame to see what is left. The pose
 * therefore has to be set before the first frame and the disturbance after it.
 */
#include "player/RotationConstraint.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "state/GameState.h"
#include "state/RotationConstraintState.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Quaternion;
using engine::Vector3;
using test::anglesNear;

namespace {

struct ConstraintCase {
  const char* name;
  ConstraintAxis axis;
  // In degrees relative to the start angle, as is max: a start of 90 with limits of -30 and 30
  // allows 60 to 120.
  float min;
  float max;
  Vector3 start;  // local Euler angles at set-up
  Vector3 moved;  // local Euler angles set afterwards
  Vector3 held;   // what the constraint leaves
  // Whether the constraint changes the rotation at all; inside the arc it must leave it untouched.
  bool written;
};

class RotationConstraintTest : public test::EngineFixture,
                               public testing::WithParamInterface<ConstraintCase> {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }
};

// Also checks that, after its first frame, the constraint has published its own transform in the
// static forRotAngle.
TEST_P(RotationConstraintTest, HoldsTheAngleWithinTheArcAroundTheStartAngle) {
  const ConstraintCase& c = GetParam();
  engine::SceneObject& pivot = spawn("Pivot");
  pivot.transform().setLocalEulerAngles(c.start);
  RotationConstraint& constraint = pivot.addComponent<RotationConstraint>();
  constraint.axis = c.axis;
  constraint.min = c.min;
  constraint.max = c.max;
  stepFrames(1);
  EXPECT_EQ(RotationConstraint::forRotAngle.tryGet(), &pivot.transform());

  pivot.transform().setLocalEulerAngles(c.moved);
  // Read back after the Euler angles are set, so the later comparison is between two stored
  // quaternions and involves no conversion.
  const Quaternion before = pivot.transform().localRotation();
  stepFrames(1);
  EXPECT_PRED_FORMAT3(anglesNear, pivot.transform().localEulerAngles(), c.held, 1e-3f);
  const Quaternion after = pivot.transform().localRotation();
  // Exact comparison on purpose: a tolerance would hide a rotation that was rewritten with nearly
  // the same value.
  const bool unchanged =
      after.x == before.x && after.y == before.y && after.z == before.z && after.w == before.w;
  EXPECT_EQ(!unchanged, c.written);
}

using A = ConstraintAxis;

// Angles wrap at 360, so 310 means -50 and is held at -30, which reads back as 330. A value
// outside the arc goes to the nearer limit: with a start of 10 and limits 0 to 60 the arc is 10 to
// 70, and 100 is 30 away from 70 but 90 away from 10. With both limits zero the arc is the start
// angle alone, so 16 goes back to 15.
INSTANTIATE_TEST_SUITE_P(
    Limits, RotationConstraintTest,
    testing::Values(
        ConstraintCase{
            "TiltedPastMaxSnapsToMax", A::X, -30, 30, {0, 0, 0}, {50, 0, 0}, {30, 0, 0}, true},
        ConstraintCase{
            "TiltedPastMinSnapsToMin", A::X, -30, 30, {0, 0, 0}, {310, 0, 0}, {330, 0, 0}, true},
        ConstraintCase{
            "InsideTheArcIsLeftAlone", A::X, -30, 30, {0, 0, 0}, {20, 0, 0}, {20, 0, 0}, false},
        ConstraintCase{"LimitsAreRelativeToTheStart",
                       A::Y,
                       -30,
                       30,
                       {0, 90, 0},
                       {0, 140, 0},
                       {0, 120, 0},
                       true},
        ConstraintCase{"OtherAxesKeepTheirAngles",
                       A::Y,
                       -10,
                       40,
                       {20, 0, 0},
                       {20, 300, 0},
                       {20, 350, 0},
                       true},
        ConstraintCase{
            "RollSnapsToTheNearerLimit", A::Z, 0, 60, {0, 0, 10}, {0, 0, 100}, {0, 0, 70}, true},
        ConstraintCase{
            "ZeroRangePutsTheStartBack", A::X, 0, 0, {15, 0, 0}, {16, 0, 0}, {15, 0, 0}, true},
        ConstraintCase{"ZeroRangeAtTheStartWritesNothing",
                       A::Y,
                       0,
                       0,
                       {0, 45, 0},
                       {0, 45, 0},
                       {0, 45, 0},
                       false}),
    [](const testing::TestParamInfo<ConstraintCase>& param) { return param.param.name; });

}  // namespace
