/*
 * Writes to one log from four threads at once and checks that no line is lost, doubled or mixed
 * with another.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace test {
namespace {

TEST(LogThreadsTest, LinesWrittenFromManyThreadsArriveWholeAndAllOfThem) {
  engine::Log log;
  std::vector<std::string> sunk;
  // The vector has no lock of its own, so this relies on the log calling its sink for one line at
  // a time.
  log.setSink([&](const std::string& l) { sunk.push_back(l); });
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 500; ++i) {
        log.write("thread " + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  ASSERT_EQ(log.lines().size(), 2000u);
  EXPECT_EQ(sunk, log.lines());
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(log.count("thread " + std::to_string(t) + " line 499"), 1u);
  }
}

}  // namespace
}  // namespace test
