/*
 * Exercises a stream that buffers what is written, passes it to its target on release and writes
 * straight through afterwards, and drops the buffer if never released.
 */
#include "apps/stagbow/HeldStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(HeldStreamTest, KeepsWhatIsWrittenUntilReleasedThenPassesEverythingOn) {
  std::ostringstream target;
  HeldStream held(target);
  held << "first " << 1 << '\n' << std::flush;
  EXPECT_EQ(target.str(), "");
  target << "before\n";
  held.release();
  EXPECT_EQ(target.str(), "before\nfirst 1\n");
  held << "then " << 2.5 << '\n';
  EXPECT_EQ(target.str(), "before\nfirst 1\nthen 2.5\n");
  EXPECT_TRUE(held.good());
}

TEST(HeldStreamTest, NeverReleasedItDropsWhatItHeld) {
  std::ostringstream target;
  {
    HeldStream held(target);
    held << "not needed\n";
  }
  EXPECT_EQ(target.str(), "");
}

TEST(HeldStreamTest, AFailingTargetFailsTheStreamOnceReleased) {
  std::ostringstream target;
  // The target is broken from the start, yet the held stream stays good while it is just holding.
  target.setstate(std::ios::badbit);
  HeldStream held(target);
  held << "held\n";
  EXPECT_TRUE(held.good());
  held.release();
  held << "lost\n";
  EXPECT_FALSE(held.good());
}

}  // namespace
