#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/controls/TouchControl.h"

namespace engine {

// A floating virtual joystick: a finger going down in its rectangle puts the stick's base
// there, and the finger's offset from the base, as a fraction of `radius`, sets the two axes
// (right and up positive). Offsets within the dead zone read 0; beyond it the value grows from
// 0 at the dead zone's edge to 1 at the rim, and stays on the unit circle outside the rim, so a
// full push straight ahead reads exactly 1 and a diagonal never reads more than 1 in length.
// While it holds no finger it writes nothing, and it is drawn resting at `restPosition`
// (mirrored with the control).
//   {"type": "VirtualJoystick", "rect": [0, 0.4, 0.45, 0.6], "restPosition": [0.15, 0.78],
//    "baseTexture": "touchJoystickBase", "knobTexture": "touchJoystickKnob"}
class VirtualJoystick : public TouchControl {
 public:
  static void describe(ComponentTypeBuilder<VirtualJoystick>& t);

  VirtualJoystick();

  void track(const std::vector<Touch>& fingers, const ControlFrame& frame,
             ControlHolds& holds) override;
  void guiPass() override;

  // The axes' values from the last frame: (horizontal, vertical).
  Vector2 value() const { return value_; }

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 0.12f;                // fraction of the screen height
  float deadZone = 0.15f;              // fraction of the radius, from 0 up to (not including) 1
  float knobSize = 0.09f;              // diameter, fraction of the screen height
  Vector2 restPosition{0.15f, 0.78f};  // the base's centre while idle, fractions of the screen
  std::shared_ptr<const Texture> baseTexture;
  std::shared_ptr<const Texture> knobTexture;

 private:
  void checkFields() const;

  bool held_ = false;
  int finger_ = 0;
  Vector2 base_;    // touch pixels, origin bottom-left
  Vector2 offset_;  // of the knob from the base, pixels, within the radius
  Vector2 value_;
};

}  // namespace engine
