#pragma once

#include <cstdint>

namespace engine {

// Frame clock. Game time and frame time are scaled by the time scale; real time is not.
// Kept in double internally so that hours of play do not lose sub-frame precision.
class Time {
 public:
  float time() const { return static_cast<float>(time_); }
  double timePrecise() const { return time_; }
  float deltaTime() const { return static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
  float timeScale() const { return scale_; }
  // Negative scales make no sense for a clock; they are taken as 0.
  void setTimeScale(float scale) { scale_ = scale > 0 ? scale : 0; }
  std::int64_t frameCount() const { return frames_; }

  void advance(double realSeconds);

 private:
  double time_ = 0;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double realTime_ = 0;
  float scale_ = 1;
  std::int64_t frames_ = 0;
};

}  // namespace engine
