#pragma once

#include <string_view>

#include "engine/controls/TouchButton.h"
#include "engine/controls/TouchControl.h"
#include "engine/controls/TouchPad.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

// What the screen offers a finger now: the live on-screen controls and the GUI's buttons, as
// the last frame showed them. Points and rectangles are GUI pixels from the top-left.
class TouchSurface {
 public:
  explicit TouchSurface(engine::World& world) : world_(world) {}

  engine::Vector2 screen() const;
  engine::Ref<engine::VirtualJoystick> joystick() const;
  engine::Ref<engine::TouchPad> pad() const;
  // A live touch button that holds the key ("LeftControl" fires).
  engine::Ref<engine::TouchButton> buttonFor(std::string_view key) const;
  engine::Rect rectOf(const engine::TouchControl& control) const;

  // Whether a finger can go down or slide there for this control alone: inside its rectangle,
  // outside every other live control, every GUI button and every banner.
  bool freeFor(const engine::TouchControl& control, engine::Vector2 point) const;
  bool guiButtonAt(engine::Vector2 point) const;
  // A banner on screen takes every finger that goes down on it (and a tap is an ad's click).
  bool bannerAt(engine::Vector2 point) const;

 private:
  engine::World& world_;
};

}  // namespace autoplay
