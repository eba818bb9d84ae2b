#include "engine/core/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TempDir.h"

using engine::RegularFile;

namespace test {
namespace {

TEST(RegularFileTest, ReadsARegularFileWithinItsLimit) {
  TempDir dir;
  std::ofstream(dir / "a.txt", std::ios::binary) << std::string("ab\0c", 4);
  EXPECT_EQ(RegularFile::read(dir / "a.txt", 4), std::string("ab\0c", 4));
  EXPECT_EQ(RegularFile::readBytes(dir / "a.txt", 4).size(), 4u);
  std::ofstream(dir / "empty.txt", std::ios::binary).close();
  EXPECT_EQ(RegularFile::read(dir / "empty.txt", 0), "");
}

// Every input that is not a readable regular file within the limit is refused at once, with
// a message that says why.
TEST(RegularFileTest, RefusesWhatIsNotARegularFileWithinTheLimit) {
  TempDir dir;
  std::ofstream(dir / "big.txt", std::ios::binary) << std::string(2048, 'x');
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: reading would block
  const struct {
    std::filesystem::path file;
    std::size_t limit;
    const char* word;
  } kCases[] = {
      {dir / "big.txt", 2047, "larger than the limit of 2047 bytes"},
      {dir / "folder", 1024, "a folder"},
      {dir / "fifo", 1024, "a FIFO"},
      {"/dev/zero", 1024, "device"},
      {dir / "missing.txt", 1024, "cannot be opened"},
  };
  for (const auto& c : kCases) {
    try {
      RegularFile::read(c.file, c.limit);
      ADD_FAILURE() << c.file << " was read";
    } catch (const RegularFile::Error& e) {
      EXPECT_NE(e.reason().find(c.word), std::string::npos) << c.file << ": " << e.what();
      // The message names the file; the reason alone does not.
      EXPECT_EQ(std::string(e.what()), "\"" + c.file.string() + "\": " + e.reason());
    }
  }
}

}  // namespace
}  // namespace test
