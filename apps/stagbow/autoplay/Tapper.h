#pragma once

#include "apps/stagbow/autoplay/Finger.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

// Taps as a person does: the finger rests on the point for a few frames, and the next tap
// comes only after a short pause, so every screen is drawn before its buttons are tapped.
// Times are seconds of real time (the game's clock stops at game over).
class Tapper {
 public:
  static constexpr int kHoldFrames = 3;
  static constexpr double kPause = 0.5;

  explicit Tapper(int fingerId) : finger_(fingerId) {}

  // Whether a new tap may start now.
  bool ready(double now) const { return !finger_.down() && now >= readyAt_; }
  // Starts a tap at the point (GUI pixels); ignored while not ready, and where a banner covers
  // the point (it would take the tap) unless what is tapped lies over the banners (a
  // full-screen ad).
  void tap(engine::World& world, engine::Vector2 point, double now, bool overBanners = false);
  // After each frame: lifts the finger once it has rested long enough.
  void afterFrame(engine::World& world);
  // Lets go at once, and the next tap waits a pause from now.
  void cancel(engine::World& world, double now);

  int taps() const { return taps_; }

 private:
  Finger finger_;
  int heldFrames_ = 0;
  double readyAt_ = 0;
  int taps_ = 0;
};

}  // namespace autoplay
