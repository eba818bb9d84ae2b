/*
 * Judges the lettering by its pixels: a font is loaded, it draws into a zeroed RGBA buffer or goes
 * to the texture generator, and pixelsOf counts what came out in one exact colour. Loading reports
 * failure through an empty result and an error text that holds the path. The tests share no state.
 */
#include "apps/assetgen/Lettering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "apps/assetgen/TextureSynth.h"
#include "support/TempDir.h"

namespace {

std::size_t pixelsOf(const std::vector<std::uint8_t>& rgba, std::array<std::uint8_t, 3> colour) {
  std::size_t n = 0;
  // Alpha is not compared. The bound i + 3 keeps the last read inside the buffer, so an empty one
  // gives 0.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    n += rgba[i] == colour[0] && rgba[i + 1] == colour[1] && rgba[i + 2] == colour[2] ? 1 : 0;
  }
  return n;
}

TEST(LetteringTest, WritesItsLineInsideTheImageAndLeavesTheRestAlone) {
  std::string error;
  const auto lettering = Lettering::load(Lettering::kDefaultFont, error);
  ASSERT_TRUE(lettering) << error;
  const int w = 200;
  const int h = 50;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 0);
  // A line far too long for the image is made smaller, not cut off at the edges.
  lettering->draw(
      rgba, w, h,
      {"A LINE MUCH TOO LONG FOR THIS IMAGE", 0.5f, 0.5f, 0.8f, 0.9f, {255, 0, 0, 255}});
  EXPECT_GT(pixelsOf(rgba, {255, 0, 0}), 100u);
  for (int y = 0; y < h; ++y) {
    // The buffer began as zeros, so any alpha other than 0 in the two outermost columns on either
    // side means that text reached the edge.
    for (int x : {0, 1, w - 2, w - 1}) {
      EXPECT_EQ(rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)], 0) << x << ", " << y;
    }
  }
}

TEST(LetteringTest, AFileThatHoldsNoFontIsRefusedWithItsName) {
  test::TempDir dir;
  const auto file = dir / "not-a-font.ttf";
  std::ofstream(file) << "this is not a font";
  for (const auto& path : {file, dir / "missing.ttf"}) {
    std::string error;
    EXPECT_FALSE(Lettering::load(path, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
}

// Each level's banner names its level: no two are alike, and none is a bare panel.
TEST(LetteringTest, EveryLevelBannerCarriesItsOwnWords) {
  std::string error;
  const auto lettering = Lettering::load(Lettering::kDefaultFont, error);
  ASSERT_TRUE(lettering) << error;
  const std::vector<TextureSynth::Image> assets = TextureSynth::assets(*lettering);
  std::vector<const TextureSynth::Image*> banners;
  for (const std::string name : {"levelBanner", "levelBanner1", "levelBanner2", "levelBanner3",
                                 "levelBanner4", "levelBanner5", "levelBanner6"}) {
    auto it = std::find_if(assets.begin(), assets.end(),
                           [&](const TextureSynth::Image& i) { return i.name == name; });
    ASSERT_NE(it, assets.end()) << name;
    EXPECT_GT(pixelsOf(it->rgba, {255, 255, 255}), 200u) << name;
    // Comparing with the banners already seen covers each pair once. The pointers stay valid
    // because assets is const and outlives them.
    for (const TextureSynth::Image* other : banners) {
      EXPECT_NE(other->rgba, it->rgba) << other->name << " and " << name;
    }
    banners.push_back(&*it);
  }
}

}  // namespace
