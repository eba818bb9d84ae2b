#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/controls/TouchControl.h"

namespace engine {

// An on-screen button that holds a named key, or an axis at `value`, while a finger that went
// down on it is inside its rectangle. A finger that slides off lets it go (and holds it again
// if it slides back on); a tap shorter than a frame still holds it for that frame. Its image
// keeps its shape inside the rectangle, with an optional label over it, both tinted by
// `color`, or by `heldColor` while held.
//   {"type": "TouchButton", "key": "Space", "rect": [0.72, 0.79, 0.1, 0.16],
//    "texture": "touchJump"}
//   {"type": "TouchButton", "axis": "Fire1", "rect": [...], "texture": "touchScopeIn"}
class TouchButton : public TouchControl {
 public:
  static void describe(ComponentTypeBuilder<TouchButton>& t);

  void track(const std::vector<Touch>& fingers, const ControlFrame& frame,
             ControlHolds& holds) override;
  void guiPass() override;

  bool held() const { return held_; }

  std::string key;   // the key it holds, or
  std::string axis;  // the axis it holds at `value`
  float value = 1.0f;
  std::shared_ptr<const Texture> texture;
  std::string text;
  float fontSize = 0.03f;  // fraction of the screen height
  Color heldColor{1.0f, 1.0f, 1.0f, 0.95f};

 private:
  void checkFields() const;

  bool held_ = false;
};

}  // namespace engine
