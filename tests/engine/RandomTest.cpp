/*
 * Checks that a seed fixes the sequence of engine::Random, and that integer ranges leave out their
 * top while float ranges stay within both ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  engine::Random a(42);
  engine::Random b(42);
  engine::Random c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.nextUint();
    EXPECT_EQ(x, b.nextUint());
    // Once a difference is found, the || skips c, so c falls behind a and b; that is harmless
    // because one difference is enough.
    differs = differs || x != c.nextUint();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangeExcludesTheTopAndCoversTheRest) {
  engine::Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(0, 2);
    ASSERT_TRUE(v == 0 || v == 1);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(r.range(5, 5), 5);  // empty range
  // Reversed bounds return the first argument, like an empty range.
  EXPECT_EQ(r.range(5, 3), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = r.range(-3, 0);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 0);
  }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  engine::Random r(1);
  // Both start at or beyond the opposite end, so the draws decide them.
  float lowest = 2;
  float highest = -1;
  for (int i = 0; i < 2000; ++i) {
    const float v = r.range(1.0f, 2.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 1.01f);
  EXPECT_GT(highest, 1.99f);
  EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

}  // namespace
