#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"

using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Vector3;

namespace test {
namespace {

constexpr int kResolution = 17;
const Vector3 kSize{64, 12, 48};
const Vector3 kCorner{-20, 3, 7};
constexpr float kLength = 200.0f;  // metres: every ray runs well past the terrain

// Bullet's own ray test against a height field built from the same samples and placed as the
// physics world places a terrain: the answer the terrain's ray march must give.
class BulletReference {
 public:
  explicit BulletReference(std::vector<float> heights) : heights_(std::move(heights)) {
    const float spread = (1.0f + 1e-5f) / static_cast<float>(kResolution - 1);
    field_ = std::make_unique<btHeightfieldTerrainShape>(kResolution, kResolution, heights_.data(),
                                                         0.0f, kSize.y, 1, false);
    field_->setLocalScaling(btVector3(kSize.x * spread, 1.0f, kSize.z * spread));
    const Vector3 centre = kCorner + kSize * 0.5f;
    object_.setCollisionShape(field_.get());
    object_.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
    world_.addCollisionObject(&object_);
  }
  ~BulletReference() { world_.removeCollisionObject(&object_); }
  BulletReference(const BulletReference&) = delete;
  BulletReference& operator=(const BulletReference&) = delete;

  bool raycast(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) {
    const btVector3 from(origin.x, origin.y, origin.z);
    const Vector3 end = origin + direction * kLength;
    const btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world_.rayTest(from, to, result);
    if (!result.hasHit()) {
      return false;
    }
    distance = result.m_closestHitFraction * kLength;
    const btVector3 n = result.m_hitNormalWorld.normalized();
    normal = {n.x(), n.y(), n.z()};
    return true;
  }

 private:
  std::vector<float> heights_;
  std::unique_ptr<btHeightfieldTerrainShape> field_;
  btCollisionObject object_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

class TerrainRayTest : public EngineFixture {};

// Random hills and random rays of every kind: from above, below, beside the terrain, straight
// down, level, along the grid lines and through the samples themselves.
TEST_F(TerrainRayTest, RaysMeetTheTerrainWhereBulletsHeightFieldTestMeetsIt) {
  std::mt19937 random(16);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> fractions;
  fractions.reserve(std::size_t{kResolution} * kResolution);
  for (int i = 0; i < kResolution * kResolution; ++i) {
    fractions.push_back(unit(random));
  }
  makeTerrain(
      world, kResolution, kSize,
      [&fractions](int x, int z) { return fractions[z * kResolution + x]; }, kCorner);
  std::vector<float> metres;
  metres.reserve(fractions.size());
  for (float f : fractions) {
    metres.push_back(f * kSize.y);
  }
  BulletReference reference(metres);
  PhysicsWorld& physics = PhysicsWorld::of(world);
  const float cell = kSize.x / (kResolution - 1);
  std::uniform_real_distribution<float> across(-10.0f, 80.0f);
  std::uniform_real_distribution<float> height(-5.0f, 25.0f);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  std::uniform_int_distribution<int> sample(0, kResolution - 1);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    Vector3 origin = kCorner + Vector3{across(random), height(random), across(random)};
    Vector3 direction{spread(random), spread(random), spread(random)};
    switch (i % 5) {
      case 1:
        direction = Vector3::down();
        break;
      case 2:
        direction.y *= 0.05f;  // a shot across the level
        break;
      case 3:  // down a grid line
        origin.x = kCorner.x + cell * static_cast<float>(sample(random));
        direction = {0, -1, spread(random)};
        break;
      case 4:  // straight down onto a sample
        origin.x = kCorner.x + cell * static_cast<float>(sample(random));
        origin.z = kCorner.z + kSize.z / (kResolution - 1) * static_cast<float>(sample(random));
        direction = Vector3::down();
        break;
      default:
        break;
    }
    direction = direction.normalized();
    float distance = 0;
    Vector3 normal;
    const bool expected = reference.raycast(origin, direction, distance, normal);
    RaycastHit hit;
    const bool met = physics.raycast(origin, direction, hit, kLength);
    ASSERT_EQ(met, expected) << "ray " << i << " from " << origin.toString() << " along "
                             << direction.toString();
    if (!met) {
      continue;
    }
    ++hits;
    EXPECT_NEAR(hit.distance, distance, 1e-3f) << "ray " << i;
    if (i % 5 != 4) {  // onto a sample, where up to six faces meet and any of them may answer
      EXPECT_NEAR(Vector3::distance(hit.normal, normal), 0, 1e-4f) << "ray " << i;
    }
    EXPECT_EQ(hit.object()->name(), "Terrain");
  }
  // The table of rays is no use if most miss.
  EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace test
