#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/controls/TouchControl.h"

namespace engine {

// A touch pad: while a finger that went down in its rectangle moves, the two axes read the
// finger's speed in screen heights per second of real time, times `sensitivity` and the
// player's `sensitivityScale` (right and up positive; up is down with `invertVertical`), so a turn
// made from them follows the finger alike at any frame rate and screen size. A finger that rests
// reads 0; a pad with no finger writes nothing. A spot is drawn under the finger while it is down.
//   {"type": "TouchPad", "rect": [0.5, 0, 0.5, 1], "sensitivity": 1, "spotTexture": "touchPadSpot"}
class TouchPad : public TouchControl {
 public:
  static void describe(ComponentTypeBuilder<TouchPad>& t);

  TouchPad();

  void track(const std::vector<Touch>& fingers, const ControlFrame& frame,
             ControlHolds& holds) override;
  void guiPass() override;

  // The axes' values from the last frame: (horizontal, vertical).
  Vector2 value() const { return value_; }

  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 1.0f;
  // The player's own settings, set by the game over the content's `sensitivity`.
  float sensitivityScale = 1.0f;
  bool invertVertical = false;
  float spotSize = 0.12f;  // diameter, fraction of the screen height
  std::shared_ptr<const Texture> spotTexture;

 private:
  void checkFields() const;

  bool held_ = false;
  Vector2 spot_;  // touch pixels, origin bottom-left
  Vector2 value_;
};

}  // namespace engine
