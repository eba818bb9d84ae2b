#include "engine/audio/StepCadence.h"

#include <cmath>

namespace engine {

void StepCadence::reset(Vector3 at, float stride) {
  last_ = at;
  travelled_ = stride > 0 ? 0.5f * stride : 0;
  started_ = true;
}

bool StepCadence::advance(Vector3 at, float stride) {
  if (!started_) {
    reset(at, stride);
    return false;
  }
  const float level = std::hypot(at.x - last_.x, at.z - last_.z);
  if (!std::isfinite(level) || level > kJump) {
    reset(at, stride);
    return false;
  }
  last_ = at;
  if (!(stride > 0)) {
    return false;
  }
  travelled_ += level;
  if (travelled_ < stride) {
    return false;
  }
  // A stride is heard once however far one call went; the rest carries to the next.
  travelled_ = std::fmod(travelled_ - stride, stride);
  return true;
}

void StepCadence::follow(Vector3 at) {
  last_ = at;
  started_ = true;
}

}  // namespace engine
