#pragma once

namespace engine {

// Decides when drawing should drop to low quality by itself, for a player who chose none:
// when the frame rate stays under kLowestRate frames a second for kSlowSeconds whole seconds in
// a row. A frame of kStall seconds or more (a scene loading, the page hidden) counts neither
// way: it starts the second it falls in again.
class FrameRateWatch {
 public:
  static constexpr double kLowestRate = 50.0;
  static constexpr int kSlowSeconds = 3;
  static constexpr double kStall = 0.25;

  // One frame that took `seconds`; true once, for the frame after which to draw low.
  bool frame(double seconds);
  bool lowered() const { return lowered_; }

 private:
  double seconds_ = 0;  // of the second being counted
  int frames_ = 0;
  int slowSeconds_ = 0;
  bool lowered_ = false;
};

}  // namespace engine
