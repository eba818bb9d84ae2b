#pragma once

namespace platform {

// Where a platform's frame loop reads the real time: seconds from any fixed point, never going
// back. The loop turns its readings into the game time each frame runs.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double seconds() const = 0;
};

}  // namespace platform
