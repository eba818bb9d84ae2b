/*
 * Opens URLs through a handler program and checks what that program receives. A small shell script
 * stands in for the handler and writes its argument count and first argument to a file, which the
 * test waits for because the handler runs as a separate process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/ProcessUrlOpener.h"

namespace {

// Waits up to 500 × 10 ms = 5 s for the file. If it never appears, the result is an empty string
// and the caller's comparison fails.
std::string readWhenWritten(const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A URL full of shell syntax reaches the handler as one argument and runs nothing.
TEST(ProcessUrlOpenerTest, PassesTheUrlAsOneArgumentWithoutAShell) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("stagbow-opener-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto handler = dir / "handler";
  const auto out = dir / "args";
  const auto pwned = dir / "pwned";
  {
    // The inner block closes the script before it is started; Linux refuses to execute a file that
    // is still open for writing.
    std::ofstream script(handler);
    // The output goes to a .tmp file and is then renamed, so the awaited name appears only with
    // its full contents.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
           << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  ::chmod(handler.c_str(), 0755);

  platform::ProcessUrlOpener opener(handler.string());
  // A shell would end the command at the & and run the touch, which would create the file checked
  // below.
  const std::string url = "https://example.com/?a=1&b=$(touch " + pwned.string() + ");x";
  opener.open(url);
  ASSERT_GT(opener.lastProcess(), 0);
  EXPECT_EQ(readWhenWritten(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(pwned));
  std::filesystem::remove_all(dir);
}

TEST(ProcessUrlOpenerTest, AMissingHandlerIsReportedNotFatal) {
  platform::ProcessUrlOpener opener("/nonexistent/stagbow-handler");
  opener.open("https://example.com");
  // The call returns normally, and the failed start shows only in the process id of -1.
  EXPECT_EQ(opener.lastProcess(), -1);
}

}  // namespace
