#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

// One finger of the autoplay on the touch screen. Points are GUI pixels from the top-left, as
// the game's rectangles are written; the finger reaches the game the way the window's touches
// do, in screen pixels from the bottom-left, from the next frame on. A finger that the game
// took away (a focus loss, a full-screen ad) counts as lifted.
class Finger {
 public:
  explicit Finger(int id) : id_(id) {}

  void press(engine::World& world, engine::Vector2 point);
  void moveTo(engine::World& world, engine::Vector2 point);
  void lift(engine::World& world);
  // After each frame: forgets a press that the game no longer holds.
  void sync(engine::World& world);

  bool down() const { return down_; }
  engine::Vector2 position() const { return position_; }

 private:
  engine::Vector2 toTouch(engine::World& world, engine::Vector2 point) const;

  int id_;
  bool down_ = false;
  engine::Vector2 position_;  // GUI pixels
};

}  // namespace autoplay
