/*
 * Advances the frame clock; a negative or NaN step counts as no time.
 */
#include "engine/scene/Time.h"

namespace engine {

void Time::advance(double realSeconds) {
  if (!(realSeconds > 0)) {
    realSeconds = 0;
  }
  unscaledDelta_ = realSeconds;
  delta_ = realSeconds * scale_;
  time_ += delta_;
  realTime_ += realSeconds;
  ++frames_;
}

}  // namespace engine
