#include "apps/assetgen/TextureSynth.h"

#include "apps/assetgen/Lettering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

// Every generated image is a file the content loader reads back under the name the game asks
// for: a PNG pixel for pixel, a JPEG (the backdrops) close to it.
TEST(TextureSynthTest, WritesPngFilesTheGameReadsBackByName) {
  test::TempDir dir;
  std::string error;
  const auto lettering = Lettering::load(Lettering::kDefaultFont, error);
  ASSERT_TRUE(lettering) << error;
  const std::vector<TextureSynth::Image> assets = TextureSynth::assets(*lettering);
  ASSERT_TRUE(TextureSynth::write(TextureSynth::resources(), dir / "resources", error)) << error;
  ASSERT_TRUE(TextureSynth::write(assets, dir / "assets", error)) << error;
  engine::AssetLibrary library(dir.path());
  engine::Log log;
  for (const char* name : {"clockBG", "clockFG", "texBG", "game-over", "texPause", "pause",
                           "targetPointer_new", "texResume", "texRestart", "texMenu"}) {
    EXPECT_TRUE(library.resource<engine::Texture>(name, log)) << name;
  }
  for (const TextureSynth::Image& image : assets) {
    auto texture = std::dynamic_pointer_cast<const engine::Texture>(library.get(image.name));
    ASSERT_TRUE(texture) << image.name;
    EXPECT_EQ(texture->width(), image.width);
    if (!image.jpeg) {
      EXPECT_EQ(texture->rgba(), image.rgba) << image.name;
      continue;
    }
    // JPEG keeps the picture, not every pixel: the channels differ little on average.
    ASSERT_EQ(texture->rgba().size(), image.rgba.size()) << image.name;
    double difference = 0;
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
      difference +=
          std::abs(static_cast<int>(texture->rgba()[i]) - static_cast<int>(image.rgba[i]));
    }
    EXPECT_LT(difference / static_cast<double>(image.rgba.size()), 3.0) << image.name;
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace

namespace {

const TextureSynth::Image& generated(const std::string& name) {
  static const std::vector<TextureSynth::Image> kAssets = [] {
    std::string error;
    const auto lettering = Lettering::load(Lettering::kDefaultFont, error);
    return lettering ? TextureSynth::assets(*lettering) : std::vector<TextureSynth::Image>{};
  }();
  static const TextureSynth::Image kNone{};
  for (const TextureSynth::Image& image : kAssets) {
    if (image.name == name) {
      return image;
    }
  }
  ADD_FAILURE() << "no image " << name;
  return kNone;
}

int alphaAt(const TextureSynth::Image& image, float x, float y) {
  const int i =
      std::clamp(static_cast<int>(x * static_cast<float>(image.width)), 0, image.width - 1);
  const int j =
      std::clamp(static_cast<int>(y * static_cast<float>(image.height)), 0, image.height - 1);
  return image.rgba[(static_cast<std::size_t>(j) * image.width + i) * 4 + 3];
}

// The scope overlay is stretched over the screen, so its reticle's centre must be the point a
// shot on foot goes through, (0.4666, 0.5) of the view, and the view around it clear.
TEST(TextureSynthTest, TheScopesReticleCentresOnTheAimingPointOnFoot) {
  const TextureSynth::Image& scope = generated("scopeOverlay");
  ASSERT_FALSE(scope.rgba.empty());
  EXPECT_GT(alphaAt(scope, 0.4666f, 0.5f), 200) << "the centre dot";
  EXPECT_EQ(alphaAt(scope, 0.4666f + 0.03f, 0.5f + 0.03f), 0) << "clear beside the centre";
  // The clear view's middle row: it runs as far left of the aiming point as right of it.
  int left = -1;
  int right = -1;
  for (int i = 0; i < scope.width; ++i) {
    if (alphaAt(scope, (static_cast<float>(i) + 0.5f) / static_cast<float>(scope.width), 0.45f) <
        255) {
      left = left < 0 ? i : left;
      right = i;
    }
  }
  const float middle =
      (static_cast<float>(left + right) + 1.0f) / 2.0f / static_cast<float>(scope.width);
  EXPECT_NEAR(middle, 0.4666f, 0.003f);
  EXPECT_EQ(alphaAt(scope, 0.02f, 0.5f), 255) << "black beyond the rim";
}

// A button's icon has smooth edges: on every row across the play icon's slanted side, the
// colour steps from the white icon to the face through shades between them, in the normal and
// the pressed look alike.
TEST(TextureSynthTest, IconsAreDrawnWithSmoothEdges) {
  for (const char* name : {"hudResumeButton", "hudResumeButtonPressed", "menuPlayButton"}) {
    const TextureSynth::Image& image = generated(name);
    ASSERT_FALSE(image.rgba.empty());
    const auto light = [&](int i, int j) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(j) * image.width + i) * 4];
      return (p[0] + p[1] + p[2]) / 3;
    };
    int rows = 0;
    int smooth = 0;
    for (int j = image.height * 36 / 100; j < image.height * 64 / 100; ++j) {
      const int face = light(image.width * 3 / 10, j);
      bool between = false;
      for (int i = image.width / 2; i < image.width * 8 / 10; ++i) {
        between = between || (light(i, j) > face + 20 && light(i, j) < 235);
      }
      ++rows;
      smooth += between ? 1 : 0;
    }
    EXPECT_GE(smooth, rows * 8 / 10) << name;
  }
}

}  // namespace
