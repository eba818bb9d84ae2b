#pragma once

#include "apps/stagbow/autoplay/Finger.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

class TouchSurface;

// Walks the archer with the virtual joystick: a finger goes down in the joystick's area,
// which puts the stick's base there, and slides from the base in the direction asked for.
class StickDriver {
 public:
  explicit StickDriver(int fingerId) : finger_(fingerId) {}

  // The stick pushed to `axes` (x right, y forward, each -1..1) from the next frame on; zero
  // lifts the finger. Pushes beyond the rim, so any direction reads at full strength.
  void push(engine::World& world, const TouchSurface& surface, engine::Vector2 axes);
  void release(engine::World& world) { finger_.lift(world); }
  void afterFrame(engine::World& world) { finger_.sync(world); }

 private:
  Finger finger_;
  engine::Vector2 base_;  // GUI pixels
};

}  // namespace autoplay
