#include "platform/desktop/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>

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

  // A device, a missing folder, a folder in the way, a FIFO with no reader (it would block):
  // each a failure with its reason, not a success.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::filesystem::path file;
    const char* reason;
  } kCases[] = {
      {"/dev/full", "is a device, not a file"},
      {dir / "missing" / "a.png", "No such file or directory"},
      {dir.path(), "is a folder, not a file"},
      {dir / "fifo", "is a FIFO, not a file"},
  };
  for (const auto& c : kCases) {
    std::string why;
    EXPECT_FALSE(platform::PngFile::write(c.file, 4, 3, rgba, &why)) << c.file;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
  }
}

}  // namespace
}  // namespace test
