/*
 * Keeps each on-screen control registered with its world's TouchControls from construction to
 * destruction, and scales its fractional rectangle to pixels for the default hit test.
 */
#include "engine/controls/TouchControl.h"

#include "engine/controls/TouchControls.h"
#include "engine/scene/World.h"

namespace engine {

TouchControl::TouchControl() {
  TouchControls::of(world()).add(*this);
}

// The system stores addresses, so a copy has to sign on for itself; its destructor then signs off
// that same address.
TouchControl::TouchControl(const TouchControl& other)
    : Behaviour(other),
      rect(other.rect),
      depth(other.depth),
      color(other.color),
      mirrored(other.mirrored) {
  TouchControls::of(world()).add(*this);
}

TouchControl::~TouchControl() {
  TouchControls::of(world()).remove(*this);
}

Rect TouchControl::screenRect(Vector2 screen) const {
  // With x 0.72 and width 0.1, mirroring gives 0.18.
  const float x = mirrored ? 1.0f - rect.x - rect.width : rect.x;
  return {x * screen.x, rect.y * screen.y, rect.width * screen.x, rect.height * screen.y};
}

bool TouchControl::startsAt(Vector2 point, Vector2 screen) const {
  return screenRect(screen).contains(point);
}

Vector2 TouchControl::screenSize() const {
  const Screen& s = world().screen();
  return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

}  // namespace engine
