#include "apps/assetgen/TextureSynth.h"

#include "apps/assetgen/Lettering.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
