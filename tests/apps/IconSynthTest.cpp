#include "apps/assetgen/IconSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba pixel(const TextureSynth::Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The mark's strokes are light or warm; the background is a dark green whose red and blue stay
// low.
bool isMark(const Rgba& c) {
  return c.r > 120;
}

// Each icon the manifest and the page name, at its size; the "any" icons cut their corners
// round, the maskable ones and Apple's fill the square; every icon shows the mark, and in a
// maskable one it lies inside the circle that a launcher's mask keeps.
TEST(IconSynthTest, IconsHaveTheirSizesCornersAndMarkInsideTheSafeCircle) {
  struct Expected {
    int size;
    bool roundCorners;
  };
  const std::map<std::string, Expected> expected = {
      {"icon-192", {192, true}},           {"icon-512", {512, true}},
      {"icon-maskable-192", {192, false}}, {"icon-maskable-512", {512, false}},
      {"apple-touch-icon", {180, false}},
  };
  const std::vector<TextureSynth::Image> icons = IconSynth::icons();
  ASSERT_EQ(icons.size(), expected.size());
  for (const TextureSynth::Image& icon : icons) {
    SCOPED_TRACE(icon.name);
    const auto it = expected.find(icon.name);
    ASSERT_NE(it, expected.end());
    const int size = it->second.size;
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(pixel(icon, x, y).a, it->second.roundCorners ? 0 : 255) << x << "," << y;
    }
    EXPECT_EQ(pixel(icon, size / 2, 2).a, 255);  // the middle of an edge is never cut
    int markPixels = 0;
    float farthest = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!isMark(pixel(icon, x, y))) {
          continue;
        }
        ++markPixels;
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
        farthest = std::max(farthest, std::hypot(dx, dy));
      }
    }
    EXPECT_GT(markPixels, size * size / 40);
    if (!it->second.roundCorners) {
      EXPECT_LE(farthest, IconSynth::kSafeRadius);
    }
  }
}

}  // namespace
