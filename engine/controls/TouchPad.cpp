/*
 * Turns the oldest finger on a pad into two axis values and draws a spot under it. Tracking stores
 * the finger state that the GUI pass reads, so the spot shows the last tracked position. With no
 * finger, that state is cleared and the axes are left to other input.
 */
#include "engine/controls/TouchPad.h"

#include <cmath>
#include <stdexcept>

#include "engine/gui/Gui.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<TouchPad>();

}  // namespace

void TouchPad::describe(ComponentTypeBuilder<TouchPad>& t) {
  t.name("TouchPad")
      .field("horizontalAxis", &TouchPad::horizontalAxis)
      .field("verticalAxis", &TouchPad::verticalAxis)
      .field("sensitivity", &TouchPad::sensitivity)
      .field("spotSize", &TouchPad::spotSize)
      .field("spotTexture", &TouchPad::spotTexture)
      .check(&TouchPad::checkFields);
  describeControl(t);
}

TouchPad::TouchPad() {
  rect = {0.5f, 0.0f, 0.5f, 1.0f};
  depth = 1;  // under the buttons placed on it
}

void TouchPad::checkFields() const {
  if (horizontalAxis.empty() || verticalAxis.empty()) {
    throw std::runtime_error("the touch pad needs both axis names");
  }
}

void TouchPad::track(const std::vector<Touch>& fingers, const ControlFrame& frame,
                     ControlHolds& holds) {
  if (fingers.empty()) {
    held_ = false;
    value_ = Vector2::zero();
    return;
  }
  const Touch& finger = fingers.front();
  held_ = true;
  spot_ = finger.position;
  value_ = Vector2::zero();
  if (frame.deltaTime > 0.0f) {
    // A scale of 1 leaves the product exact, so default runs move as before, bit for bit.
    const float gain = sensitivity * sensitivityScale;
    // On a screen 1080 pixels high, 54 pixels in 0.02 s at gain 1 gives 54 / 21.6 = 2.5. Height
    // divides both components, so equal pixel movement counts the same sideways and vertically.
    Vector2 speed = finger.deltaPosition * (gain / (frame.screen.y * frame.deltaTime));
    if (invertVertical) {
      speed.y = -speed.y;
    }
    // A screen height of zero makes the division give infinity or NaN; both axes then stay at 0.
    if (std::isfinite(speed.x) && std::isfinite(speed.y)) {
      value_ = speed;
    }
  }
  // Written even when 0, so a resting finger still replaces the backend's axis values.
  holds.axes[horizontalAxis] = value_.x;
  holds.axes[verticalAxis] = value_.y;
}

void TouchPad::guiPass() {
  Gui& gui = Gui::of(world());
  if (!gui.isRepaint() || !held_) {
    return;
  }
  const Vector2 centre = toGui(spot_, screenSize());
  const float size = spotSize * screenSize().y;
  gui.setDepth(depth);
  gui.setColor(color);
  gui.drawTexture({centre.x - 0.5f * size, centre.y - 0.5f * size, size, size}, spotTexture,
                  ScaleMode::ScaleToFit);
}

}  // namespace engine
