#pragma once

namespace engine {
class World;
}

namespace platform {

// What a window or a page gives the frame loop around the ticks of the world.
class FramePlatform {
 public:
  virtual ~FramePlatform() = default;
  // Once per drawn frame, before its ticks: the input events since the last drawn frame, and
  // the drawing surface's size. What they change reaches the game at the next tick.
  virtual void pollInput(engine::World& world) = 0;
  // Before each tick: the axes that held keys, sticks and pointer motion since the last tick
  // make for this tick.
  virtual void tickInput(engine::World& world) = 0;
  // After the drawn frame's ticks: draws the picture; `last` when it is the last of a run of
  // limited length.
  virtual void present(engine::World& world, bool last) = 0;
};

}  // namespace platform
