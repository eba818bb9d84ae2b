/*
 * Turns the first finger handed to the control into a stick deflection, and draws the stick.
 * track() updates the base point, the knob offset and the value, then writes the value into the
 * frame's holds under the two configured axis names. guiPass() draws from that same state, so the
 * knob appears where the last track() left it. Touch offsets count y upwards and the GUI counts it
 * downwards, hence the sign change when the knob is placed.
 */
#include "engine/controls/VirtualJoystick.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gui/Gui.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<VirtualJoystick>();

// The stick's value for an offset given in radii.
Vector2 stickValue(Vector2 offset, float deadZone) {
  const float length = offset.magnitude();
  // This test also keeps the division by length off zero: with a dead zone of 0, a centred finger
  // has length 0 and returns here.
  if (!std::isfinite(length) || length <= deadZone) {
    return Vector2::zero();
  }
  // Divided first, so that a push along one axis reads exactly 1 there.
  const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
  // With a dead zone of 0.15, an offset of (0.575, 0) gives scaled = 0.425 / 0.85 = 0.5, so the
  // result is (0.5, 0).
  return offset / length * scaled;
}

Rect centredSquare(Vector2 centre, float size) {
  return {centre.x - 0.5f * size, centre.y - 0.5f * size, size, size};
}

}  // namespace

void VirtualJoystick::describe(ComponentTypeBuilder<VirtualJoystick>& t) {
  t.name("VirtualJoystick")
      .field("horizontalAxis", &VirtualJoystick::horizontalAxis)
      .field("verticalAxis", &VirtualJoystick::verticalAxis)
      .field("radius", &VirtualJoystick::radius)
      .field("deadZone", &VirtualJoystick::deadZone)
      .field("knobSize", &VirtualJoystick::knobSize)
      .field("restPosition", &VirtualJoystick::restPosition)
      .field("baseTexture", &VirtualJoystick::baseTexture)
      .field("knobTexture", &VirtualJoystick::knobTexture)
      .check(&VirtualJoystick::checkFields);
  describeControl(t);
}

VirtualJoystick::VirtualJoystick() {
  rect = {0.0f, 0.4f, 0.45f, 0.6f};
}

void VirtualJoystick::checkFields() const {
  // The negated comparisons here and below also reject NaN, which fails every ordered comparison.
  // Keeping deadZone under 1 keeps the divisor in stickValue() above 0.
  if (!(radius > 0.0f)) {
    throw std::runtime_error("\"radius\" must be above 0");
  }
  if (!(deadZone >= 0.0f && deadZone < 1.0f)) {
    throw std::runtime_error("\"deadZone\" must be from 0 up to, not including, 1");
  }
  if (horizontalAxis.empty() || verticalAxis.empty()) {
    throw std::runtime_error("the joystick needs both axis names");
  }
}

void VirtualJoystick::track(const std::vector<Touch>& fingers, const ControlFrame& frame,
                            ControlHolds& holds) {
  if (fingers.empty()) {
    // finger_ and base_ keep their old values; clearing held_ is enough, as the next touch then
    // sets both.
    held_ = false;
    offset_ = value_ = Vector2::zero();
    return;
  }
  const Touch& finger = fingers.front();
  // A different finger id while held also moves the base, so the stick does not jump by the
  // distance between two fingers.
  if (!held_ || finger.fingerId != finger_) {
    held_ = true;
    finger_ = finger.fingerId;
    base_ = finger.position - finger.deltaPosition;  // where it was before this frame's moves
  }
  // Both axes are measured against the screen height, so the rim is a circle: on a screen 1000
  // pixels high, a radius of 0.12 is 120 pixels.
  const float radiusPixels = radius * frame.screen.y;
  const Vector2 offset = finger.position - base_;
  value_ = stickValue(offset * (1.0f / radiusPixels), deadZone);
  // The knob stops at the rim.
  const float length = offset.magnitude();
  // Dividing by an infinite or NaN length would spoil the knob's position, so it is centred,
  // matching the zero that stickValue() returns for such a length.
  if (!std::isfinite(length)) {
    offset_ = Vector2::zero();
  } else if (length > radiusPixels) {
    offset_ = offset / length * radiusPixels;
  } else {
    offset_ = offset;
  }
  holds.axes[horizontalAxis] = value_.x;
  holds.axes[verticalAxis] = value_.y;
}

void VirtualJoystick::guiPass() {
  Gui& gui = Gui::of(world());
  if (!gui.isRepaint()) {
    return;
  }
  const Vector2 screen = screenSize();
  // Mirroring turns a rest position of 0.15 into 0.85; it does not touch base_, which comes from
  // the finger.
  const float restX = mirrored ? 1.0f - restPosition.x : restPosition.x;
  const Vector2 centre =
      held_ ? toGui(base_, screen) : Vector2{restX * screen.x, restPosition.y * screen.y};
  const Vector2 knob{centre.x + offset_.x, centre.y - offset_.y};
  gui.setDepth(depth);
  gui.setColor(color);
  // The radius is doubled because the square is given by its full side, whereas knobSize is
  // already a diameter.
  gui.drawTexture(centredSquare(centre, 2.0f * radius * screen.y), baseTexture,
                  ScaleMode::ScaleToFit);
  gui.drawTexture(centredSquare(knob, knobSize * screen.y), knobTexture, ScaleMode::ScaleToFit);
}

}  // namespace engine
