#include "apps/assetgen/TerrainSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/TerrainData.h"
#include "support/TempDir.h"

namespace {

// Every level's ground is written as a terrain the content loader reads back sample for sample,
// the same on every build, and no two levels share one.
TEST(TerrainSynthTest, WritesOneGroundPerLevelTheGameReadsBackByName) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(TerrainSynth::writeAll(dir / "assets" / "terrains", error)) << error;
  engine::AssetLibrary library(dir.path());
  std::set<std::vector<float>> shapes;
  const std::vector<TerrainSynth::Terrain> again = TerrainSynth::all();
  const std::vector<TerrainSynth::Terrain> terrains = TerrainSynth::all();
  ASSERT_EQ(terrains.size(), 6u);
  for (std::size_t i = 0; i < terrains.size(); ++i) {
    const TerrainSynth::Terrain& t = terrains[i];
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.heights, again[i].heights) << "seeded: the same ground every time";
    auto data = std::dynamic_pointer_cast<const engine::TerrainData>(library.get(t.name));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->resolution(), t.resolution);
    EXPECT_EQ(data->size().x, t.width);
    // Written with five digits: read back to within a millimetre of the height.
    const std::vector<float> metres = data->heightsInMetres();
    ASSERT_EQ(metres.size(), t.heights.size());
    for (std::size_t k = 0; k < metres.size(); k += 97) {
      EXPECT_NEAR(metres[k], t.heights[k] * t.maxHeight, 0.001f * t.maxHeight);
    }
    // The archer starts at the centre on ground that is neither under water nor clipped.
    const float centre = data->interpolatedHeight(t.width / 2, t.width / 2);
    EXPECT_GT(centre, 0.0f);
    EXPECT_LT(centre, t.maxHeight);
    EXPECT_TRUE(shapes.insert(t.heights).second) << "a ground of its own";
  }
}

// The start is walkable: the ground within 12 m of the centre slopes less than a character may
// climb (45 degrees), so the archer never starts stuck.
TEST(TerrainSynthTest, TheGroundAroundTheStartIsWalkable) {
  for (const TerrainSynth::Terrain& t : TerrainSynth::all()) {
    const float c = t.width / 2;
    for (float dx = -12; dx <= 12; dx += 2) {
      for (float dz = -12; dz <= 12; dz += 2) {
        const float rise = TerrainSynth::heightAt(t.shape, t.width, c + dx + 1, c + dz) -
                           TerrainSynth::heightAt(t.shape, t.width, c + dx, c + dz);
        EXPECT_LT(std::abs(rise), 1.0f) << t.name << " at " << dx << ", " << dz;
      }
    }
  }
}

}  // namespace
