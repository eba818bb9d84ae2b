#include "platform/desktop/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <vector>

#include "support/TempDir.h"

namespace test {
namespace {

TEST(PngFileTest, APictureIsWrittenWholeOrTheWriteSaysItFailed) {
  const TempDir dir;
  const std::vector<std::uint8_t> rgba(std::size_t{4} * 3 * 4, 200);
  ASSERT_TRUE(platform::PngFile::write(dir / "a.png", 4, 3, rgba));
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load((dir / "a.png").c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(pixels[0], 200);
  stbi_image_free(pixels);

  // A full disk, a missing folder, a folder in the way: each a failure, not a success.
  for (const std::filesystem::path& file :
       {std::filesystem::path("/dev/full"), dir / "missing" / "a.png", dir.path()}) {
    EXPECT_FALSE(platform::PngFile::write(file, 4, 3, rgba)) << file;
  }
}

}  // namespace
}  // namespace test
