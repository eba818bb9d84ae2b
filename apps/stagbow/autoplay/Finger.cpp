/*
 * Keeps one touch and its last position, and passes changes to the world's input only while they
 * fit the down state.
 */
#include "apps/stagbow/autoplay/Finger.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace autoplay {

engine::Vector2 Finger::toTouch(engine::World& world, engine::Vector2 point) const {
  // Flips y: on a screen 720 high, a point at y 100 becomes 620.
  return {point.x, static_cast<float>(world.screen().height()) - point.y};
}

void Finger::press(engine::World& world, engine::Vector2 point) {
  // Ends the old touch first, so one id never starts two touches.
  if (down_) {
    lift(world);
  }
  world.input().touchDown(id_, toTouch(world, point));
  down_ = true;
  position_ = point;
}

void Finger::moveTo(engine::World& world, engine::Vector2 point) {
  if (!down_) {
    return;
  }
  world.input().touchMove(id_, toTouch(world, point));
  position_ = point;
}

void Finger::lift(engine::World& world) {
  if (!down_) {
    return;
  }
  world.input().touchUp(id_, toTouch(world, position_));
  down_ = false;
}

void Finger::sync(engine::World& world) {
  if (!down_) {
    return;
  }
  // A touch that is missing or has ended clears the flag without sending a touchUp.
  const auto& touches = world.input().touches();
  down_ = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
    return t.fingerId == id_ && t.phase != engine::TouchPhase::Ended;
  });
}

}  // namespace autoplay
