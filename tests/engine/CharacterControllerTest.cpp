/*
 * Drives a CharacterController over slopes, walls, steps and other colliders, and checks where it
 * ends up and what it reports touching. Most tests settle the player on flat or sloping terrain
 * first and then use walk(), which repeats a cycle of one world frame, one move and an update of
 * the fall speed. Others call move() directly to test a single displacement without gravity.
 * Expected positions follow from the capsule's default size, 2 m tall with a radius of 0.5 m.
 */
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"
#include "tests/engine/MathAssertions.h"

using engine::BoxCollider;
using engine::CharacterController;
using engine::CollisionFlags;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vector3;
using test::vectorNear;

namespace {

// Has to agree with the frame that stepFrames(1) runs, as walk() turns speeds into distances with
// it.
constexpr float kDt = 1.0f / 60.0f;  // seconds per frame

// Comparing with `flag`, not with zero, means that a flag made of several bits needs all of them
// set.
bool has(CollisionFlags flags, CollisionFlags flag) {
  return (flags & flag) == flag;
}

class CharacterControllerTest : public test::EngineFixture {
 protected:
  // The object's position is the bottom of the capsule, not its middle.
  CharacterController& makePlayer(Vector3 feet) {
    SceneObject& o = spawn("Player");
    o.transform().setPosition(feet);
    return o.addComponent<CharacterController>();
  }
  // `center` is the middle of the box: one of height h stands on the ground at y = h / 2.
  BoxCollider& box(Vector3 center, Vector3 size) {
    SceneObject& o = spawn("Box");
    o.transform().setPosition(center);
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  // Frames of walking at `speed` (metres per second, level), falling as the player controller
  // does: velocity gathers gravity while airborne and is dropped once grounded.
  void walk(CharacterController& cc, Vector3 speed, int frames) {
    const Vector3 gravity = PhysicsWorld::of(world).gravity();
    for (int i = 0; i < frames; ++i) {
      stepFrames(1);
      // This is still the result of the previous move; the move below sets it anew.
      if (!cc.isGrounded()) {
        fallSpeed += gravity * kDt;
      }
      // Gravity is added once more as a plain speed, so even a grounded player is pressed down by
      // about 9.81 / 60 = 0.16 m a frame. Walking down 40 degrees at 4 m/s needs 4 / 60 * tan 40 =
      // 0.056 m a frame, so the push keeps contact with the slope.
      cc.move((speed + fallSpeed + gravity) * kDt);
      if (cc.isGrounded()) {
        // Without this the next fall would start with the speed of the last one.
        fallSpeed = Vector3::zero();
      }
    }
  }
  // Kept between calls, so sixty walks of one frame fall just like one walk of sixty.
  Vector3 fallSpeed;
};

// ------------------------------------------------------------------ slopes

struct SlopeCase {
  float angle;  // degrees
  float along;  // +1 uphill, -1 downhill
  bool climbs;
};

class ControllerSlopeTest : public CharacterControllerTest,
                            public testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopeTest, WalksSlopesUpToTheLimitAndStaysOnTheGround) {
  const SlopeCase& c = GetParam();
  engine::Terrain& terrain = test::makeSlope(world, c.angle);
  const float slope = std::tan(c.angle * engine::MathUtil::kDeg2Rad);
  // The ground rises with x, so at x = 20 it is 20 * tan(angle) high. The extra 0.02 m starts the
  // capsule just above it and not inside.
  CharacterController& cc = makePlayer({20, 20 * slope + 0.02f, 20});
  walk(cc, Vector3::zero(), 10);  // settle
  ASSERT_TRUE(cc.isGrounded());

  const float startX = cc.transform().position().x;
  const float speed = 4;
  // The lowest point of the capsule stands this far above the slope under its centre.
  const float hover = cc.radius * (1 / std::cos(c.angle * engine::MathUtil::kDeg2Rad) - 1);
  for (int i = 0; i < 60; ++i) {
    walk(cc, {c.along * speed, 0, 0}, 1);
    // On a slope that is too steep only the distance covered counts, checked after the loop.
    if (!c.climbs) {
      continue;
    }
    const Vector3 feet = cc.transform().position();
    const float ground = terrain.sampleHeight(feet);
    EXPECT_TRUE(cc.isGrounded()) << "frame " << i;
    EXPECT_GE(feet.y - ground, -0.01f) << "frame " << i;
    EXPECT_LE(feet.y - ground, hover + 0.03f) << "frame " << i;
  }
  // Multiplying by `along` makes progress positive downhill as well.
  const float travelled = (cc.transform().position().x - startX) * c.along;
  if (c.climbs) {
    // Sixty frames are one second, so the distance in metres equals the speed: 4 m, give or take
    // 0.2. It is measured level, not along the slope.
    EXPECT_NEAR(travelled, speed, 0.05f * speed);
  } else {
    EXPECT_LT(travelled, 0.1f * speed);
  }
}

// The climbing limit lies somewhere between 40 and 60 degrees.
INSTANTIATE_TEST_SUITE_P(Slopes, ControllerSlopeTest,
                         testing::Values(SlopeCase{0, 1, true}, SlopeCase{20, 1, true},
                                         SlopeCase{20, -1, true}, SlopeCase{40, 1, true},
                                         SlopeCase{40, -1, true}, SlopeCase{60, 1, false}));

// ------------------------------------------------------------------ falling, walls, steps

TEST_F(CharacterControllerTest, FallsLandsAndIsGroundedOnlyOnceDown) {
  test::makeSlope(world, 0);
  CharacterController& cc = makePlayer({5, 3, 5});
  walk(cc, Vector3::zero(), 1);
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_FALSE(has(cc.collisionFlags(), CollisionFlags::Below));
  int frames = 1;
  // The limit of 120 frames, two seconds, ends the loop if the player never lands.
  while (!cc.isGrounded() && frames < 120) {
    EXPECT_GT(cc.transform().position().y, 0);
    walk(cc, Vector3::zero(), 1);
    ++frames;
  }
  ASSERT_TRUE(cc.isGrounded());
  // 3 m at g t + g t^2 / 2 (the walk adds a step of gravity to the gathered speed) take 0.27 s.
  EXPECT_NEAR(static_cast<float>(frames) * kDt, 0.27f, 0.03f);
  EXPECT_NEAR(cc.transform().position().y, 0, 0.02f);

  // Half a second of standing under the constant push must neither sink nor shift the player.
  walk(cc, Vector3::zero(), 30);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Below));
  EXPECT_NEAR(cc.transform().position().y, 0, 0.02f);
  EXPECT_NEAR(cc.transform().position().x, 5, 1e-4f);
}

// Walking diagonally for one second would lead to x = 13 and z = 8. The wall holds x at 12 - 0.5 =
// 11.5, while the part of the motion along it goes on.
TEST_F(CharacterControllerTest, AWallStopsTheMoveIntoItAndLetsItSlideAlong) {
  test::makeSlope(world, 0);
  box({12.5f, 1.5f, 10}, {1, 3, 20});  // its face at x = 12
  CharacterController& cc = makePlayer({10, 0, 5});
  walk(cc, Vector3::zero(), 5);
  walk(cc, {3, 0, 3}, 60);

  const Vector3 at = cc.transform().position();
  EXPECT_NEAR(at.x, 12 - cc.radius, 0.03f);
  // Strictly less: the capsule keeps a small gap and never quite touches the face.
  EXPECT_LT(at.x, 12 - cc.radius);
  EXPECT_GT(at.z, 5 + 2.7f);  // 3 m of the 3 m along the wall, less the first contact
  EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(cc.isGrounded());
}

struct StepCase {
  float height;
  bool climbed;
};

class ControllerStepTest : public CharacterControllerTest,
                           public testing::WithParamInterface<StepCase> {};

// The highest step that is climbed lies between 0.25 and 0.6 m; anything above acts as a wall.
TEST_P(ControllerStepTest, StepsUpToTheOffsetAreClimbed) {
  test::makeSlope(world, 0);
  const float h = GetParam().height;
  box({14, h / 2, 10}, {4, h, 20});  // from x = 12 to 16
  CharacterController& cc = makePlayer({10, 0, 10});
  walk(cc, Vector3::zero(), 5);
  // Ninety frames at 3 m/s are 4.5 m, from x = 10 to 14.5. That is past the step's edge at 12 but
  // short of its far end at 16, so a player who climbed still stands on top.
  walk(cc, {3, 0, 0}, 90);
  const Vector3 at = cc.transform().position();
  if (GetParam().climbed) {
    EXPECT_GT(at.x, 13);
    EXPECT_NEAR(at.y, h, 0.03f);
  } else {
    EXPECT_NEAR(at.x, 12 - cc.radius, 0.05f);
    EXPECT_NEAR(at.y, 0, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, ControllerStepTest,
                         testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true},
                                         StepCase{0.6f, false}, StepCase{1.5f, false}));

// The head starts at y = 2 and the ceiling is at 3, so only 1 m of the 2 m rise is possible.
TEST_F(CharacterControllerTest, ACeilingStopsARise) {
  box({0, 3.5f, 0}, {4, 1, 4});  // its underside at y = 3
  CharacterController& cc = makePlayer(Vector3::zero());
  const CollisionFlags flags = cc.move({0, 2, 0});
  EXPECT_TRUE(has(flags, CollisionFlags::Above));
  EXPECT_NEAR(cc.transform().position().y, 1, 0.02f);
  EXPECT_FALSE(cc.isGrounded());
}

// ------------------------------------------------------------------ what it moves against

TEST_F(CharacterControllerTest, IsPushedOutOfAColliderMovedIntoIt) {
  test::makeSlope(world, 0);
  CharacterController& cc = makePlayer({5, 0, 5});
  walk(cc, Vector3::zero(), 5);
  // The crate reaches from x = 5.4 to 6.4 and the capsule up to 5.5. The next move, though it asks
  // for no sideways motion, has to bring the player back to x = 5.4 - 0.5 = 4.9.
  BoxCollider& crate = box({5.9f, 1, 5}, {1, 2, 1});  // 0.1 m into the capsule
  walk(cc, Vector3::zero(), 1);
  EXPECT_NEAR(cc.transform().position().x, 5.4f - cc.radius, 0.02f);
  crate.transform().setPosition({5.4f - cc.radius, 1, 5.5f});  // half into it from the side
  walk(cc, Vector3::zero(), 1);
  const Vector3 at = cc.transform().position();
  EXPECT_GE(Vector3::distance({at.x, 0, at.z}, {5.4f - cc.radius, 0, 5.5f}), 0.99f * cc.radius);
}

// The way from x = 5 to 8 leads through the trigger zone, with a box attached to the player that
// overlaps the capsule. If either blocked the move, the full 3 m would not be reached.
TEST_F(CharacterControllerTest, IgnoresItsOwnChildrenAndTriggersButIsMetByRays) {
  test::makeSlope(world, 0);
  CharacterController& cc = makePlayer({5, 0, 5});
  SceneObject& bow = spawn("Bow", &cc.object());
  bow.transform().setLocalPosition({0.4f, 1, 0.4f});
  bow.addComponent<BoxCollider>().size = {1, 1, 1};  // overlaps the capsule
  BoxCollider& zone = box({7, 1, 5}, {1, 2, 4});
  zone.isTrigger = true;
  walk(cc, {3, 0, 0}, 60);
  EXPECT_NEAR(cc.transform().position().x, 8, 0.05f);

  RaycastHit hit;
  // The ray runs along z towards the player at z = 5 and meets the capsule at 4.5, before the
  // bow's box, whose near face is at 4.9.
  ASSERT_TRUE(PhysicsWorld::of(world).raycast({8, 1, 0}, Vector3::forward(), hit));
  EXPECT_EQ(hit.object()->name(), "Player");
  EXPECT_NEAR(hit.distance, 5 - cc.radius, 2e-3f);
}

TEST_F(CharacterControllerTest, VelocityIsTheLastMovesTravelOverItsFrameTime) {
  CharacterController& cc = makePlayer(Vector3::zero());
  EXPECT_EQ(cc.velocity(), Vector3::zero());
  stepFrames(1);
  cc.move({0.05f, 0, 0.1f});
  // One frame lasts 1/60 s: 0.05 m becomes 3 m/s and 0.1 m becomes 6 m/s.
  EXPECT_PRED_FORMAT3(vectorNear, cc.velocity(), (Vector3{3, 0, 6}), 1e-3f);
}

// Moves while disabled or inactive are dropped silently. The two moves that are not finite are
// dropped as well, but log one line each, hence the count of 2.
TEST_F(CharacterControllerTest, ADisabledControllerOrANonsenseMoveLeavesItInPlace) {
  CharacterController& cc = makePlayer({1, 2, 3});
  cc.setEnabled(false);
  cc.move({1, 0, 0});
  cc.setEnabled(true);
  cc.object().setActive(false);
  cc.move({1, 0, 0});
  cc.object().setActive(true);
  cc.move({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  cc.move({0, std::numeric_limits<float>::infinity(), 0});
  EXPECT_EQ(cc.transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(linesStartingWith("CharacterController.move on \"Player\"").size(), 2u);
  // An ordinary move works again afterwards, and y stays at 2 because move() adds no gravity of
  // its own.
  cc.move({1, 0, 0});
  EXPECT_EQ(cc.transform().position(), (Vector3{2, 2, 3}));
}

TEST_F(CharacterControllerTest, ACapsuleOnAScaledObjectGrows) {
  // The top of this floor is at y = 0.
  box({0, -0.5f, 0}, {20, 1, 20});
  CharacterController& cc = makePlayer({0, 1, 0});
  cc.transform().setLocalScale({2, 2, 2});  // 4 m tall, 1 m radius, centre 2 m up
  // Asks for 2 m from a height of 1 m, so the floor must stop the scaled capsule at 0.
  cc.move({0, -2, 0});
  EXPECT_NEAR(cc.transform().position().y, 0, 0.02f);
  box({3, 1, 0}, {1, 6, 6});  // its face at x = 2.5
  cc.move({3, 0, 0});
  // The face at 2.5 less the doubled radius of 1 m; an unscaled radius would let the player reach
  // 2.
  EXPECT_NEAR(cc.transform().position().x, 1.5f, 0.02f);
}

}  // namespace
