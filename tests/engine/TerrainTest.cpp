/*
 * Checks a terrain's height sampling, how rays meet its collider, which terrain counts as active
 * and which height data is refused. The grid tests share one small terrain from makeGrid and
 * compare raycasts with sampleHeight or with heights worked out by hand. The two use different
 * frames: a hit point is in world space, while sampleHeight leaves out the terrain's own y, so
 * kCorner.y is added before they are compared. Several tests cast a ray straight after an edit,
 * with no frame stepped in between, so the physics world has to notice moved transforms and
 * swapped data at the raycast itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TerrainData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"
#include "tests/engine/MathAssertions.h"

using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Terrain;
using engine::TerrainData;
using engine::Vector3;
using test::vectorNear;

namespace {

// 3 x 3 samples over 10 x 10 m, up to 20 m high, rows along z:
//   z = 0:  0     0.5   1
//   z = 1:  0.25  0.5   0.75
//   z = 2:  0     0     0
const std::vector<float> kSamples = {0, 0.5f, 1, 0.25f, 0.5f, 0.75f, 0, 0, 0};
// Non-zero on every axis, so an offset that is dropped or applied twice changes the results.
const Vector3 kCorner{100, 5, -50};

class TerrainTest : public test::EngineFixture {
 protected:
  Terrain& makeGrid() {
    // Samples are fractions of the 20 m height, stored row by row along z. Sample (2, 1) is index
    // 1 * 3 + 2 = 5, which holds 0.75: 15 m at 10 m along x and 5 m along z.
    return test::makeTerrain(
        world, 3, {10, 20, 10}, [](int x, int z) { return kSamples[z * 3 + x]; }, kCorner);
  }
};

struct SampleCase {
  float x;  // metres from the corner
  float z;
  float height;  // metres above the terrain's own y
};

class SampleHeightTest : public TerrainTest, public testing::WithParamInterface<SampleCase> {};

TEST_P(SampleHeightTest, HeightsAreBilinearBetweenSamplesAndInTheTerrainsOwnY) {
  const SampleCase& c = GetParam();
  Terrain& terrain = makeGrid();
  const Vector3 at = kCorner + Vector3{c.x, 123, c.z};  // the sample ignores y
  EXPECT_NEAR(terrain.sampleHeight(at), c.height, 1e-4f);
}

// The samples are 5 m apart. For {1, 4} the cell's corners are 0 and 10 at z = 0, 5 and 10 at z =
// 5. One fifth along x gives 2 and 6, and four fifths along z gives 2 * 0.2 + 6 * 0.8 = 5.2.
// Points outside are first brought to the nearest edge: {12, 5} reads as {10, 5}, which is 0.75 *
// 20 = 15.
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleHeightTest,
    testing::Values(SampleCase{0, 0, 0}, SampleCase{10, 0, 20}, SampleCase{0, 10, 0},
                    SampleCase{10, 10, 0},                         // corners
                    SampleCase{5, 5, 10},                          // centre
                    SampleCase{5, 0, 10}, SampleCase{0, 5, 5},     // edge midpoints
                    SampleCase{2.5f, 2.5f, 6.25f},                 // inside a cell: 0, 10, 5, 10
                    SampleCase{7.5f, 2.5f, 13.75f},                // 10, 20, 10, 15
                    SampleCase{1, 4, 5.2f},                        // 0.2 and 0.8 of the way
                    SampleCase{-5, 0, 0}, SampleCase{15, -3, 20},  // beyond: nearest edge
                    SampleCase{12, 5, 15}));

// Inside a cell the two may differ, because triangles are flat and the bilinear surface is not. In
// the cell with corners 0, 10, 5 and 10 the bilinear centre is 6.25, while a diagonal edge there
// passes at 5 or 7.5. New points must therefore stay on grid lines.
TEST_F(TerrainTest, ARayDownMeetsTheGroundAtTheSampledHeightPlusTheTerrainsY) {
  Terrain& terrain = makeGrid();
  PhysicsWorld& physics = PhysicsWorld::of(world);
  // On the grid lines, where the collider's triangles and the bilinear samples agree.
  for (const Vector3 local :
       {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{5, 0, 5}, Vector3{10, 0, 10},
        Vector3{2.5f, 0, 5}, Vector3{5, 0, 7.5f}, Vector3{7, 0, 0}}) {
    const Vector3 above = kCorner + local + Vector3{0, 50, 0};
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(above, Vector3::down(), hit)) << local;
    EXPECT_NEAR(hit.point.y, terrain.sampleHeight(above) + kCorner.y, 1e-3f) << local;
    EXPECT_EQ(hit.object()->name(), "Terrain");
    EXPECT_GT(hit.normal.y, 0) << local;
  }
}

// The surface is one-sided, and unlike sampleHeight, which clamps to the nearest edge, a ray just
// 1 m outside the grid finds nothing.
TEST_F(TerrainTest, TheGroundIsMetFromAboveOnlyAndNotBeyondItsEdges) {
  makeGrid();
  PhysicsWorld& physics = PhysicsWorld::of(world);
  RaycastHit hit;
  EXPECT_FALSE(physics.raycast(kCorner + Vector3{5, -10, 9}, Vector3::up(), hit));
  EXPECT_FALSE(physics.raycast(kCorner + Vector3{-1, 50, 5}, Vector3::down(), hit));
  EXPECT_FALSE(physics.raycast(kCorner + Vector3{5, 50, 11}, Vector3::down(), hit));
  // A long level ray across the slope meets it where the surface rises to the ray's height.
  ASSERT_TRUE(physics.raycast(kCorner + Vector3{-20, 10, 0.0f}, Vector3::right(), hit));
  // Along z = 0 the ground climbs from 0 to 20 m over 10 m, so it reaches the ray's 10 m at x = 5.
  EXPECT_NEAR(hit.point.x, kCorner.x + 5, 1e-3f);
}

TEST_F(TerrainTest, AFlatTerrainIsGroundToo) {
  test::makeSlope(world, 0.0f);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(world).raycast({7, 3, 7}, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  EXPECT_PRED_FORMAT3(vectorNear, hit.normal, Vector3::up(), 1e-5f);
}

// The peak at local (10, 0) is met at 5 + 7 + 20 = 32 in world space, while the sample stays 20
// because it is relative to the terrain's own y.
TEST_F(TerrainTest, ColliderAndSamplesFollowAMovedTerrain) {
  Terrain& terrain = makeGrid();
  terrain.transform().setPosition(kCorner + Vector3{0, 7, 0});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(world).raycast(kCorner + Vector3{10, 50, 0}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, kCorner.y + 7 + 20, 1e-3f);
  EXPECT_NEAR(terrain.sampleHeight(kCorner + Vector3{10, 0, 0}), 20, 1e-4f);
}

TEST_F(TerrainTest, AColliderWithItsOwnDataIgnoresTheTerrainsAndOneWithoutIsLogged) {
  Terrain& terrain = makeGrid();
  auto& collider = *terrain.object().getComponent<engine::TerrainCollider>();
  // All samples are 1, so this surface is level at 1 * 3 = 3 m. The terrain's own data would give
  // 2 m at x = 5, z = 9, so the hit tells which data the collider used.
  collider.terrainData = std::make_shared<const TerrainData>(
      "raised", 2, std::vector<float>{1, 1, 1, 1}, Vector3{10, 3, 10});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(world).raycast(kCorner + Vector3{5, 50, 9}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, kCorner.y + 3, 1e-3f);

  // A collider without data adds no surface, but it must not stop the ray from meeting the other
  // terrain.
  auto& bare = world.createObject("bare").addComponent<engine::TerrainCollider>();
  EXPECT_TRUE(PhysicsWorld::of(world).raycast(kCorner + Vector3{5, 50, 9}, Vector3::down(), hit));
  EXPECT_EQ(linesStartingWith("TerrainCollider on \"bare\": it has no terrain data").size(), 1u);
  (void)bare;
}

TEST_F(TerrainTest, TerrainDataSwappedAfterARayIsMetByTheNext) {
  // Neither swap counts as a shape edit, and nothing moves: the collider must still read its
  // shape again before the next ray.
  Terrain& terrain = makeGrid();
  auto& collider = *terrain.object().getComponent<engine::TerrainCollider>();
  PhysicsWorld& physics = PhysicsWorld::of(world);
  // On the grid line x = 5, so the collider's triangles and the bilinear sample agree.
  const Vector3 above = kCorner + Vector3{5, 50, 9};
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(above, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, kCorner.y + terrain.sampleHeight(above), 1e-3f);

  terrain.terrainData = std::make_shared<const TerrainData>(
      "flat", 2, std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}, Vector3{10, 4, 10});
  ASSERT_TRUE(physics.raycast(above, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, kCorner.y + 2, 1e-3f);

  // Data set on the collider itself takes precedence over the terrain's.
  collider.terrainData = std::make_shared<const TerrainData>(
      "raised", 2, std::vector<float>{1, 1, 1, 1}, Vector3{10, 3, 10});
  ASSERT_TRUE(physics.raycast(above, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, kCorner.y + 3, 1e-3f);
}

// With both objects active, the terrain made first wins. Deactivating its object passes the role
// to the second, and destroying that one leaves none, since the first is still inactive.
TEST_F(TerrainTest, TheActiveTerrainIsTheFirstOnAnActiveObject) {
  EXPECT_FALSE(Terrain::activeTerrain(world));
  Terrain& first = makeGrid();
  Terrain& second = test::makeSlope(world, 10);
  EXPECT_EQ(&*Terrain::activeTerrain(world), &first);
  first.object().setActive(false);
  EXPECT_EQ(&*Terrain::activeTerrain(world), &second);
  world.destroyNow(second.object());
  EXPECT_FALSE(Terrain::activeTerrain(world));
  // Going through the empty result throws an exception that can be caught, instead of
  // dereferencing a null pointer.
  EXPECT_THROW(Terrain::activeTerrain(world)->sampleHeight(Vector3::zero()),
               engine::MissingReference);
}

TEST_F(TerrainTest, SamplingWithoutDataReportsTheMissingData) {
  auto& terrain = world.createObject("empty").addComponent<Terrain>();
  EXPECT_THROW(terrain.sampleHeight(Vector3::zero()), engine::MissingReference);
}

struct BadData {
  const char* what;
  int resolution;
  // Accepted data needs resolution * resolution heights: 9 for resolution 3, 4 for resolution 2.
  std::size_t count;
  float height;
  Vector3 size;
};

class BadTerrainDataTest : public testing::TestWithParam<BadData> {};

TEST_P(BadTerrainDataTest, IsRefusedWithAMessageNamingTheAsset) {
  const BadData& c = GetParam();
  try {
    // The constructor must throw here. FAIL is reached only when it does not, and an exception of
    // an unrelated type is not caught, so it fails the test too.
    const TerrainData accepted("hills", c.resolution, std::vector<float>(c.count, c.height),
                               c.size);
    FAIL() << c.what << " was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"hills\""), std::string::npos) << e.what();
  }
}

// Every ordered comparison with NaN is false, so a check written as "size <= 0" would let it
// through.
const float kNan = std::numeric_limits<float>::quiet_NaN();

// Each row breaks a single rule and keeps the rest valid, so a refusal can only come from the rule
// it names. The row with resolution 1, for instance, has the matching single height.
INSTANTIATE_TEST_SUITE_P(Refused, BadTerrainDataTest,
                         testing::Values(BadData{"resolution 1", 1, 1, 0, {1, 1, 1}},
                                         BadData{"too few heights", 3, 8, 0, {1, 1, 1}},
                                         BadData{"too many heights", 2, 5, 0, {1, 1, 1}},
                                         BadData{"a NaN height", 2, 4, kNan, {1, 1, 1}},
                                         BadData{"a zero width", 2, 4, 0, {0, 1, 1}},
                                         BadData{"a negative height", 2, 4, 0, {1, -1, 1}},
                                         BadData{"a NaN length", 2, 4, 0, {1, 1, kNan}}));

// Fractions are limited to 0 to 1 before they are scaled by the 10 m height: -1 becomes 0 and 2
// becomes 10. heightAt takes x first, so (0, 1) is the third sample, 0.5, or 5 m.
TEST(TerrainDataTest, HeightsOutsideTheRangeAreClamped) {
  const TerrainData data("hills", 2, {-1, 2, 0.5f, 0.25f}, {4, 10, 4});
  EXPECT_EQ(data.heightAt(0, 0), 0);
  EXPECT_EQ(data.heightAt(1, 0), 10);
  EXPECT_EQ(data.heightAt(0, 1), 5);
  EXPECT_EQ(data.heightsInMetres(), (std::vector<float>{0, 10, 5, 2.5f}));
}

}  // namespace
