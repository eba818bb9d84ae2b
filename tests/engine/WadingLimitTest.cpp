#include "engine/physics/WadingLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"

using engine::CharacterController;
using engine::PhysicsWorld;
using engine::Vector3;
using engine::WadingLimit;

namespace {

// A round lake: ground 4 m high, sloping down to 0 at the centre (20, 20) over 16 m.
float lakeGround(float x, float z) {
  const float r = std::sqrt((x - 20) * (x - 20) + (z - 20) * (z - 20));
  return std::clamp(r / 16.0f, 0.0f, 1.0f) * 4.0f;
}

TEST(WadingLimitContour, FollowsTheLineWhereTheGroundCrossesTheLevel) {
  struct Case {
    const char* what;
    float level;
    float radius;  // of the line; 0: none
  };
  const Case kCases[] = {
      {"a ring at 1 m", 1.0f, 4.0f},
      {"a wider ring at 3 m", 3.0f, 12.0f},
      {"no line above all of the ground", 5.0f, 0.0f},
      {"no line under all of it", -1.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    const auto segments = WadingLimit::contour(lakeGround, c.level, 0, 0, 1, 1, 40, 40);
    if (c.radius == 0) {
      EXPECT_TRUE(segments.empty()) << c.what;
      continue;
    }
    // A closed ring round the centre: long about its circumference, every end on the line.
    float length = 0;
    for (const auto& s : segments) {
      length += std::hypot(s.x1 - s.x0, s.z1 - s.z0);
      for (const float r : {std::hypot(s.x0 - 20, s.z0 - 20), std::hypot(s.x1 - 20, s.z1 - 20)}) {
        EXPECT_NEAR(r, c.radius, 0.15f) << c.what;
      }
    }
    EXPECT_NEAR(length, 2 * engine::MathUtil::kPi * c.radius, 0.05f * c.radius) << c.what;
  }
}

class WadingLimitTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    test::makeTerrain(world, 41, {40, 4, 40}, [](int x, int z) {
      return lakeGround(static_cast<float>(x), static_cast<float>(z)) / 4.0f;
    });
    // The water 2 m up over the whole terrain: the ground is 0.5 m under it 14 m out.
    engine::SceneObject& water = spawn("Water");
    water.transform().setPosition({20, 2, 20});
    water.transform().setLocalScale({40, 1, 40});
    water.addComponent<WadingLimit>().depth = 0.5f;
    stepFrames(1);
  }
  // How far from the centre the wall stands: there the ground is 1.5 m high, 0.5 m under.
  static constexpr float kWall = 6.0f;
};

TEST_F(WadingLimitTest, TheArcherWalkingIntoTheLakeStopsWhereItIsKneeDeep) {
  engine::SceneObject& o = spawn("Player");
  o.transform().setPosition({20, 4.05f, 38});
  auto& cc = o.addComponent<CharacterController>();
  cc.radius = 0.4f;
  cc.height = 1.8f;
  cc.center = Vector3{0, 0.9f, 0};
  Vector3 fall;
  for (int i = 0; i < 60 * 20; ++i) {  // 20 s toward the centre at 2 m/s
    stepFrames(1);
    cc.move((Vector3{0, 0, -2} + fall + PhysicsWorld::kDefaultGravity) *
            static_cast<float>(kFrame));
    fall = cc.isGrounded() ? Vector3{}
                           : fall + PhysicsWorld::kDefaultGravity * static_cast<float>(kFrame);
  }
  const Vector3 p = o.transform().position();
  EXPECT_GT(p.z - 20, kWall) << "waded past the wall";
  EXPECT_LT(p.z - 20, kWall + 1.0f) << "stopped short of the water";
  EXPECT_LT(2.0f - p.y, 0.5f) << "deeper than the limit";
}

TEST_F(WadingLimitTest, RaysAndArrowsPassThroughTheWall) {
  engine::RaycastHit hit;
  // Level across the lake, over the ground all the way: through the wall on both sides.
  EXPECT_FALSE(PhysicsWorld::of(world).raycast({20, 4.5f, 39}, {0, 0, -1}, hit, 38));
  // A ball flung across falls in the middle, not at the wall.
  engine::SceneObject& ball = spawn("Arrow");
  ball.transform().setPosition({20, 3, 20 + kWall + 2});
  ball.addComponent<engine::SphereCollider>().radius = 0.1f;
  auto& body = ball.addComponent<engine::Rigidbody>();
  body.useGravity = false;
  body.velocity = {0, 0, -10};
  stepSeconds(0.5);
  EXPECT_LT(ball.transform().position().z, 20 + kWall - 1);
}

}  // namespace
