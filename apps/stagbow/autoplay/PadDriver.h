#pragma once

#include "apps/stagbow/autoplay/Finger.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

class TouchSurface;

// Turns and tilts the archer with the touch pad, in strokes: a finger goes down in the middle
// of the pad (or the nearest free spot of its stroke area), slides as far as the turn asks,
// and is lifted and put down again when it would leave the stroke area or come over another
// control or a GUI button.
class PadDriver {
 public:
  static constexpr float kMaxSlide = 48.0f;  // pixels per frame, a quick but steady finger

  explicit PadDriver(int fingerId) : finger_(fingerId) {}

  // Slides the finger so that the next frame turns by `pixels` (x right, y up on the screen);
  // a finger that has to be put down or lifted first turns nothing in that frame.
  void slide(engine::World& world, const TouchSurface& surface, engine::Vector2 pixels);
  void release(engine::World& world) { finger_.lift(world); }
  void afterFrame(engine::World& world) { finger_.sync(world); }

  // Where strokes run: the middle of the pad, clear of its edges.
  static engine::Rect strokeArea(engine::Rect pad, engine::Vector2 screen);

 private:
  Finger finger_;
};

}  // namespace autoplay
