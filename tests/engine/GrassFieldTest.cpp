/*
 * Grows grass over a made-up piece of ground and checks where the tufts end up. The ground has a
 * flat part and a steep bank, so one collect() around a camera shows reach, thinning and slope
 * together. A field may keep state between calls, so a used field is compared with a fresh one.
 */
#include "engine/render/GrassField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"

using engine::GrassField;
using engine::TerrainData;
using engine::Vector3;

namespace {

// 64 m square, flat at 2 m on the west half, a 45-degree wall of a bank east of x = 40.
std::shared_ptr<const TerrainData> ground() {
  constexpr int kResolution = 65;
  std::vector<float> heights;
  for (int z = 0; z < kResolution; ++z) {
    for (int x = 0; x < kResolution; ++x) {
      // Heights are shares of the terrain's 40 m. The 65 samples span 64 m, one per metre, so x =
      // 45 gives 7 m and each further metre rises by one. The highest sample is 26 m, below the
      // cap of 1.
      heights.push_back(x <= 40 ? 2.0f / 40.0f
                                : std::min(1.0f, (2.0f + static_cast<float>(x - 40)) / 40.0f));
    }
  }
  return std::make_shared<const TerrainData>("field", kResolution, heights, Vector3{64, 40, 64});
}

float flatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(GrassField, TheSameGroundGrowsTheSameGrassWhereverTheCameraCameFrom) {
  const auto data = ground();
  const Vector3 origin{-10, 1, -10};
  GrassField walked;
  std::vector<GrassField::Tuft> tufts;
  walked.collect(data, origin, {0, 3, 0}, tufts);  // somewhere else first
  // The same list is passed again: collect() replaces what it held, or the sizes below would
  // differ.
  walked.collect(data, origin, {14, 3, 20}, tufts);
  GrassField fresh;
  std::vector<GrassField::Tuft> again;
  fresh.collect(data, origin, {14, 3, 20}, again);
  ASSERT_FALSE(tufts.empty());
  ASSERT_EQ(tufts.size(), again.size());
  for (std::size_t i = 0; i < tufts.size(); ++i) {
    // Equality is exact, and the order counts too; a tuft that depended on the camera's route
    // would jump as the player walks.
    EXPECT_EQ(tufts[i].position, again[i].position);
    EXPECT_EQ(tufts[i].angle, again[i].angle);
  }
}

TEST(GrassField, TuftsStandOnTheGroundThinningWithDistanceAndOffSteepBanks) {
  const auto data = ground();
  const Vector3 origin{-10, 1, -10};
  const Vector3 centre{20, 3, 22};  // 10 m from the foot of the bank
  GrassField field;
  std::vector<GrassField::Tuft> tufts;
  field.collect(data, origin, centre, tufts);
  int near = 0;  // within 5 m
  int far = 0;   // 15 to 20 m
  for (const GrassField::Tuft& t : tufts) {
    const float d = flatDistance(t.position, centre);
    EXPECT_LE(d, GrassField::kReach);
    // The ground bends at 40 m from the origin, and half a metre is allowed past the bend.
    EXPECT_LT(t.position.x - origin.x, 40.5f) << "on the bank";
    EXPECT_NEAR(
        t.position.y,
        origin.y + data->interpolatedHeight(t.position.x - origin.x, t.position.z - origin.z),
        1e-4f);
    // Each comparison adds 1 or 0 to its count.
    near += d <= 5.0f;
    far += d >= 15.0f && d <= 20.0f;
  }
  // Tufts per square metre: the near count over a circle of 5 m, the far one over the ring between
  // 15 and 20 m.
  const double nearDensity = near / (engine::MathUtil::kPi * 25.0);
  const double farDensity = far / (engine::MathUtil::kPi * (400.0 - 225.0));
  EXPECT_NEAR(nearDensity, GrassField::kDensity, 0.25 * GrassField::kDensity);
  EXPECT_GT(farDensity, 0.0);
  EXPECT_LT(farDensity, 0.5 * nearDensity);
  EXPECT_FLOAT_EQ(GrassField::keptShare(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(GrassField::keptShare(GrassField::kReach), 0.0f);
}

TEST(GrassField, NoGroundNoGrass) {
  GrassField field;
  // Starts with one tuft in the list, so an empty result shows that it was cleared and not just
  // left alone.
  std::vector<GrassField::Tuft> tufts{{}};
  field.collect(nullptr, {}, {}, tufts);
  EXPECT_TRUE(tufts.empty());
}

}  // namespace
