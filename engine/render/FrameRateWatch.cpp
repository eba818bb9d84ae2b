/*
 * Sums frame times into stretches of at least a second, judging each by its average rate.
 */
#include "engine/render/FrameRateWatch.h"

#include <cmath>

namespace engine {

bool FrameRateWatch::frame(double seconds) {
  if (lowered_) {
    return false;
  }
  if (!std::isfinite(seconds) || seconds < 0 || seconds >= kStall) {
    seconds_ = 0;
    frames_ = 0;
    return false;
  }
  seconds_ += seconds;
  ++frames_;
  if (seconds_ < 1.0) {
    return false;
  }
  // 49 frames over 1.0 s count as slow; 50 frames do not and reset the run.
  slowSeconds_ = static_cast<double>(frames_) / seconds_ < kLowestRate ? slowSeconds_ + 1 : 0;
  seconds_ = 0;
  frames_ = 0;
  lowered_ = slowSeconds_ >= kSlowSeconds;
  return lowered_;
}

}  // namespace engine
