#pragma once

namespace engine {
class World;
}

namespace platform {

// What a window or a page gives the frame loop around each frame of the world.
class FramePlatform {
 public:
  virtual ~FramePlatform() = default;
  // Before the frame: the input events since the last one, and the drawing surface's size.
  virtual void pollInput(engine::World& world) = 0;
  // After the frame: draws it; `last` when it is the last frame of a run of limited length.
  virtual void present(engine::World& world, bool last) = 0;
};

}  // namespace platform
