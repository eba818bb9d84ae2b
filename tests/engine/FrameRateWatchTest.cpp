/*
 * Feeds made-up frame lengths to a frame rate watch and checks whether, when and how often it says
 * to lower. The watch gets only the seconds of each frame, one call per frame, so minutes of play
 * are tested without waiting for them.
 */
#include "engine/render/FrameRateWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::FrameRateWatch;

namespace {

// Frames of one length for a while: the frame after which the watch said to lower, or -1.
struct Stretch {
  double frameSeconds;
  double seconds;
};

int loweredAt(const std::vector<Stretch>& run) {
  FrameRateWatch watch;
  int frame = 0;
  int lowered = -1;
  for (const Stretch& s : run) {
    // Rounding keeps the count whole when the division lands just under it: 5 s of 1/30 s frames
    // are 150.
    const auto frames = static_cast<int>(std::lround(s.seconds / s.frameSeconds));
    for (int i = 0; i < frames; ++i, ++frame) {
      // `frame` counts on across the stretches, so the result is an index from the start of the
      // run.
      if (watch.frame(s.frameSeconds)) {
        EXPECT_EQ(lowered, -1) << "said twice";
        lowered = frame;
      }
    }
  }
  return lowered;
}

TEST(FrameRateWatch, LowersOnceTheRateStaysUnderFiftyForThreeSeconds) {
  struct Case {
    const char* what;
    std::vector<Stretch> run;
    bool lowers;
  };
  const Case kCases[] = {
      {"60 frames/s for a minute", {{1.0 / 60, 60}}, false},
      {"55 frames/s", {{1.0 / 55, 20}}, false},
      {"30 frames/s for 5 s", {{1.0 / 30, 5}}, true},
      {"30 frames/s for only 2 s, then 60", {{1.0 / 30, 2}, {1.0 / 60, 20}}, false},
      {"slow seconds broken by a fast one", {{1.0 / 30, 2}, {1.0 / 60, 1}, {1.0 / 30, 2}}, false},
      {"long stalls (a scene loading) do not count", {{0.5, 10}, {1.0 / 60, 5}}, false},
      {"40 frames/s after a good start", {{1.0 / 60, 10}, {1.0 / 40, 4}}, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(loweredAt(c.run) >= 0, c.lowers) << c.what;
  }
  // At 30 frames/s it is said at the end of the third second (frame 90), not before.
  EXPECT_NEAR(loweredAt({{1.0 / 30, 5}}), 90, 3);
}

TEST(FrameRateWatch, ANonsenseFrameTimeIsNotCounted) {
  FrameRateWatch watch;
  for (int i = 0; i < 400; ++i) {
    // Comparisons with NaN are false, so a plain test for negative lengths would let it through.
    EXPECT_FALSE(watch.frame(i % 2 == 0 ? -1.0 : std::nan("")));
  }
  EXPECT_FALSE(watch.lowered());
}

}  // namespace
