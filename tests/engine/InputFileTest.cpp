/*
 * Checks that readText and readBytes accept a regular file whose size is at most the limit, and
 * that readText otherwise throws an InputFile::Error. Each test makes its files in its own
 * temporary folder.
 */
#include "engine/core/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TempDir.h"

using engine::InputFile;

namespace test {
namespace {

TEST(InputFileTest, ReadsARegularFileWithinItsLimit) {
  TempDir dir;
  // The length is explicit because the text holds a zero byte, which must survive reading. At 4
  // bytes the file exactly meets its limit, which is still allowed.
  std::ofstream(dir / "a.txt", std::ios::binary) << std::string("ab\0c", 4);
  EXPECT_EQ(InputFile::readText(dir / "a.txt", 4), std::string("ab\0c", 4));
  EXPECT_EQ(InputFile::readBytes(dir / "a.txt", 4).size(), 4u);
  std::ofstream(dir / "empty.txt", std::ios::binary);
  EXPECT_EQ(InputFile::readText(dir / "empty.txt", 0), "");
}

// Every input that is not a readable regular file within the limit is refused at once, with
// a message that says why.
TEST(InputFileTest, RefusesWhatIsNotARegularFileWithinTheLimit) {
  TempDir dir;
  std::ofstream(dir / "big.txt", std::ios::binary) << std::string(2048, 'x');
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: reading would block
  // The 2048-byte file is one byte over 2047; a limit of 1024 is worded as 1 kB. /dev/zero never
  // ends, so reading until the end would hang.
  const struct {
    std::filesystem::path file;
    std::size_t limit;
    const char* word;
  } kCases[] = {
      {dir / "big.txt", 2047, "larger than 2047 bytes"},
      {dir / "big.txt", 1024, "larger than 1 kB"},
      {dir / "folder", 1024, "folder"},
      {dir / "fifo", 1024, "pipe"},
      {"/dev/zero", 1024, "device"},
      {dir / "missing.txt", 1024, "cannot be opened"},
  };
  for (const auto& c : kCases) {
    try {
      InputFile::readText(c.file, c.limit);
      ADD_FAILURE() << c.file << " was read";
    } catch (const InputFile::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos)
          << c.file << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace test
