/*
 * Drops, pushes and teleports small balls and checks where the physics steps leave them. A test
 * builds ground or a collider where it needs one, makes a ball with a collider and a body, sets
 * its velocity, constraints or a move, steps the world and reads the position back. Setting a
 * velocity or asking for a move changes nothing by itself: the position changes in the physics
 * step, so stepping must come between the request and the check.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"
#include "tests/engine/MathAssertions.h"

using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;
using test::sameRotation;
using test::vectorNear;

namespace {

class RigidbodyTest : public test::EngineFixture {
 protected:
  // A ball of radius 0.5 with a body, its centre at `at`.
  Rigidbody& ball(Vector3 at) {
    SceneObject& o = spawn("Ball");
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>();
    return o.addComponent<Rigidbody>();
  }
};

TEST_F(RigidbodyTest, ABodyFallsUnderGravityAndComesToRestOnTheGround) {
  test::makeSlope(world, 0);
  Rigidbody& body = ball({5, 10, 5});
  stepSeconds(0.5);
  // 0.5 s of free fall is 1.23 m; a step of one frame integrates a little ahead of that.
  EXPECT_NEAR(body.position().y, 10 - 1.23f, 0.06f);
  EXPECT_NEAR(body.velocity.y, -4.9f, 0.1f);

  // From 10 m the ball needs about 1.4 s to land, so after 2.5 s in all it has lain still for a
  // second.
  stepSeconds(2);
  EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
  // A resting ball may hover slightly above its radius of 0.5 but must not sink into the ground.
  EXPECT_GE(body.position().y, 0.5f);
  EXPECT_NEAR(body.velocity.y, 0, 1e-4f);
  // The body's own y is used as the expected one, so this checks only that x and z have not
  // drifted.
  EXPECT_PRED_FORMAT3(vectorNear, body.position(), (Vector3{5, body.position().y, 5}), 1e-5f);
}

// The floor's centre is at y -1 and it is 2 m thick, so its top is at 0 and the ball's centre
// rests at its radius.
TEST_F(RigidbodyTest, ABodyStopsOnACollider) {
  SceneObject& floor = spawn("Floor");
  floor.transform().setPosition({0, -1, 0});
  floor.addComponent<engine::BoxCollider>().size = {10, 2, 10};
  Rigidbody& body = ball({0, 3, 0});
  body.velocity = {0, -20, 0};  // fast enough to pass the floor in one frame without a sweep
  stepSeconds(1);
  EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
}

struct GroundCase {
  float angle;  // degrees
  bool slides;
};

class BodyGroundTest : public RigidbodyTest, public testing::WithParamInterface<GroundCase> {};

// The slope rises along x from height 0, so a sliding ball ends at a smaller x. On the gentler
// slopes it must not creep at all: 2 s may move it by no more than a millimetre.
TEST_P(BodyGroundTest, ABodyRestsOnGroundUpTo45DegreesAndSlidesDownSteeper) {
  const float angle = GetParam().angle;
  test::makeSlope(world, angle);
  // The height of the slope under x = 20, about 16.8 m at 40 degrees; the ball starts 2 m above
  // that.
  const float ground = 20 * std::tan(angle * engine::MathUtil::kDeg2Rad);
  Rigidbody& body = ball({20, ground + 2, 20});
  stepSeconds(2);
  if (GetParam().slides) {
    EXPECT_LT(body.position().x, 19);
  } else {
    EXPECT_NEAR(body.position().x, 20, 1e-3f);
    EXPECT_NEAR(body.position().z, 20, 1e-3f);
  }
  EXPECT_NEAR(body.position().z, 20, 0.05f);  // the slope falls along x only
}

INSTANTIATE_TEST_SUITE_P(Slopes, BodyGroundTest,
                         testing::Values(GroundCase{10, false}, GroundCase{40, false},
                                         GroundCase{60, true}));

// One row of settings and whether a body with them should fall.
struct FallCase {
  const char* what;
  bool kinematic;
  bool gravity;
  RigidbodyConstraints constraints;
  bool falls;
};

class BodyFallTest : public RigidbodyTest, public testing::WithParamInterface<FallCase> {};

TEST_P(BodyFallTest, OnlyAFreeDynamicBodyWithGravityFalls) {
  const FallCase& c = GetParam();
  Rigidbody& body = ball({0, 10, 0});
  body.isKinematic = c.kinematic;
  body.useGravity = c.gravity;
  body.setConstraints(c.constraints);
  stepSeconds(0.5);
  // Half a second of free fall takes the ball to about 8.8 m, so 9.5 clearly parts falling from
  // staying.
  EXPECT_EQ(body.position().y < 9.5f, c.falls) << c.what;
  EXPECT_EQ(body.position().x, 0) << c.what;
}

// The rows differ from the plain dynamic one in a single setting. Freezing x or the rotation
// leaves the fall alone, since gravity acts along y.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyFallTest,
    testing::Values(FallCase{"dynamic", false, true, RigidbodyConstraints::None, true},
                    FallCase{"kinematic", true, true, RigidbodyConstraints::None, false},
                    FallCase{"no gravity", false, false, RigidbodyConstraints::None, false},
                    FallCase{"y frozen", false, true, RigidbodyConstraints::FreezePositionY, false},
                    FallCase{"all frozen", false, true, RigidbodyConstraints::FreezeAll, false},
                    FallCase{"x frozen", false, true, RigidbodyConstraints::FreezePositionX, true},
                    FallCase{"rotation frozen", false, true, RigidbodyConstraints::FreezeRotation,
                             true}));

// The frozen parts of the velocity are set to zero in the body itself, not just skipped when it
// moves, so the field reads (0, 2, 0) afterwards.
TEST_F(RigidbodyTest, VelocityCarriesTheBodyExceptAlongFrozenAxes) {
  Rigidbody& body = ball(Vector3::zero());
  body.useGravity = false;
  body.velocity = {1, 2, 3};
  body.setConstraints(RigidbodyConstraints::FreezePositionX |
                      RigidbodyConstraints::FreezePositionZ);
  stepSeconds(1);
  EXPECT_PRED_FORMAT3(vectorNear, body.position(), (Vector3{0, 2, 0}), 1e-3f);
  EXPECT_EQ(body.velocity, (Vector3{0, 2, 0}));
}

// A physics move is a teleport at the next physics step, whatever the body's constraints or kind:
// freezing holds only what the body would do by itself.
class BodyFrozenMoveTest : public RigidbodyTest,
                           public testing::WithParamInterface<RigidbodyConstraints> {};

// With gravity off and no velocity, a move is all that can shift the ball, so the exact
// comparisons hold and a move applied twice or too early would show.
TEST_P(BodyFrozenMoveTest, AMoveTakesEffectAtTheNextPhysicsStepThroughAnyConstraint) {
  Rigidbody& body = ball({1, 2, 3});
  body.setConstraints(GetParam());
  body.useGravity = false;
  stepFrames(1);

  body.movePosition({9, 0, 0});
  body.movePosition({4, 5, 6});  // the last move of the frame wins
  body.moveRotation(Quaternion::euler(0, 90, 0));
  EXPECT_EQ(body.position(), (Vector3{1, 2, 3}));  // not before the physics step
  stepFrames(1);
  EXPECT_EQ(body.position(), (Vector3{4, 5, 6}));
  EXPECT_PRED_FORMAT3(sameRotation, body.rotation(), Quaternion::euler(0, 90, 0), 1e-5f);
  stepFrames(1);
  EXPECT_EQ(body.position(), (Vector3{4, 5, 6}));  // a move is applied once
}

INSTANTIATE_TEST_SUITE_P(Constraints, BodyFrozenMoveTest,
                         testing::Values(RigidbodyConstraints::None,
                                         RigidbodyConstraints::FreezePosition,
                                         RigidbodyConstraints::FreezeRotation,
                                         RigidbodyConstraints::FreezeAll));

// At 5 m/s two frames would already have carried the ball along x, so x = 0 shows that a kinematic
// body ignores its velocity.
TEST_F(RigidbodyTest, AKinematicBodyMovesOnlyByMoves) {
  Rigidbody& body = ball(Vector3::zero());
  body.isKinematic = true;
  body.velocity = {5, 0, 0};
  body.movePosition({0, 1, 0});
  stepFrames(2);
  EXPECT_EQ(body.position(), (Vector3{0, 1, 0}));
}

// The ray starts at the ball's old centre and runs along +z, and it must meet the near side of the
// moved ball: 10 less the radius of 0.5.
TEST_F(RigidbodyTest, AMovedBodysColliderIsMetAtItsNewPlace) {
  Rigidbody& body = ball(Vector3::zero());
  body.useGravity = false;
  body.movePosition({0, 0, 10});
  stepFrames(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::PhysicsWorld::of(world).raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 2e-3f);
}

// One bad component is enough to refuse the whole move, with one log line for each refused call. A
// velocity that is not finite is replaced by zero at the next step, before it can reach the
// position.
TEST_F(RigidbodyTest, MovesThatAreNotFiniteAreLoggedAndIgnored) {
  Rigidbody& body = ball({1, 1, 1});
  body.useGravity = false;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  body.movePosition({nan, 0, 0});
  body.moveRotation({0, nan, 0, 1});
  stepFrames(1);
  EXPECT_EQ(body.position(), (Vector3{1, 1, 1}));
  EXPECT_EQ(linesStartingWith("Rigidbody.movePosition on \"Ball\"").size(), 1u);
  EXPECT_EQ(linesStartingWith("Rigidbody.moveRotation on \"Ball\"").size(), 1u);

  body.velocity = {nan, 0, 0};
  stepFrames(1);
  // NaN is not equal to itself, so this would fail if any of it were left.
  EXPECT_EQ(body.velocity, Vector3::zero());
  EXPECT_EQ(body.position(), (Vector3{1, 1, 1}));
}

// A move asked for while the object is inactive is kept and applied at the first step after it
// becomes active again. Gravity is on, yet y is exactly 20, so that step adds no fall to the move.
TEST_F(RigidbodyTest, ABodyOnAnInactiveObjectWaits) {
  Rigidbody& body = ball({0, 10, 0});
  body.object().setActive(false);
  body.movePosition({0, 20, 0});
  stepSeconds(0.5);
  EXPECT_EQ(body.position(), (Vector3{0, 10, 0}));
  body.object().setActive(true);
  stepFrames(1);
  EXPECT_EQ(body.position(), (Vector3{0, 20, 0}));
}

// Bodies and colliders leave their lists without a search; the ones that stay, and ones added
// after, still fall and still stop on the ground.
TEST_F(RigidbodyTest, BodiesLeftAfterOthersAreDestroyedKeepFallingAndLanding) {
  test::makeSlope(world, 0);
  std::vector<Rigidbody*> balls;
  balls.reserve(6);
  for (int i = 0; i < 6; ++i) {
    // The balls stand 4 m apart, at x 2 to 22, so they never touch and each lands by itself.
    balls.push_back(&ball({2.0f + 4.0f * static_cast<float>(i), 3, 5}));
  }
  stepFrames(1);
  // Two are taken from the middle of the row, and their pointers must not be used after this. The
  // late ball then joins lists that have already lost members.
  world.destroyNow(balls[1]->object());
  world.destroyNow(balls[4]->object());
  Rigidbody& late = ball({30, 3, 20});
  stepSeconds(2);
  for (int i : {0, 2, 3, 5}) {
    EXPECT_NEAR(balls[static_cast<std::size_t>(i)]->position().y, 0.5f, 0.02f) << "ball " << i;
  }
  EXPECT_NEAR(late.position().y, 0.5f, 0.02f);
  // Now the newest and the oldest body go, and a ball that has already landed must still be held
  // up by the ground.
  world.destroyNow(late.object());
  world.destroyNow(balls[0]->object());
  stepSeconds(0.1);
  EXPECT_NEAR(balls[5]->position().y, 0.5f, 0.02f);
}

}  // namespace
