/*
 * Spreads a tap over frames: tap presses the finger and starts the pause, and afterFrame has to
 * run after each frame to lift it.
 */
#include "apps/stagbow/autoplay/Tapper.h"

#include "apps/stagbow/autoplay/TouchSurface.h"

namespace autoplay {

void Tapper::tap(engine::World& world, engine::Vector2 point, double now, bool overBanners) {
  if (!ready(now) || (!overBanners && TouchSurface(world).bannerAt(point))) {
    return;
  }
  finger_.press(world, point);
  heldFrames_ = 0;
  readyAt_ = now + kPause;
  ++taps_;
}

void Tapper::afterFrame(engine::World& world) {
  finger_.sync(world);
  // Counted from the press: with kHoldFrames at 3, the third call lifts the finger.
  if (finger_.down() && ++heldFrames_ >= kHoldFrames) {
    finger_.lift(world);
  }
}

void Tapper::cancel(engine::World& world, double now) {
  finger_.lift(world);
  readyAt_ = now + kPause;
}

}  // namespace autoplay
