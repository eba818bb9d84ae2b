#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/UiAnchor.h"
#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

class SceneObject;

// A retained UI button bound in content to an operation of a behaviour:
//   {"type": "Button", "rect": [40, 600, 200, 80], "target": "/Canvas",
//    "targetType": "PrivacyCanvas", "operation": "privacyDoneBtn"}
// A click (press and release inside `rect`, GUI pixels from the top-left; under a UiCanvas it is
// placed as the canvas says) runs the operation,
// with `intArgument` or `stringArgument` when `argument` says so. An operation that the target
// does not have is an error when the content loads. It looks like a plain button unless it
// names a `skin` and a `style` of it (a style without background or fill makes a button that
// only takes taps, over a picture).
class Button : public Behaviour {
 public:
  enum class Argument { None, Int, String };

  static void describe(ComponentTypeBuilder<Button>& t);

  void guiPass() override;
  // Runs the bound operation as a click does.
  void click();
  // Where the button is on the live screen (placed by a UiCanvas above it, if any).
  Rect screenRect() const;

  Rect rect;  // reference pixels under a UiCanvas
  UiAnchor anchor = UiAnchor::MiddleCenter;
  std::string text;
  std::shared_ptr<const GuiSkin> skin;  // null: the default skin
  std::string style;                    // a style of the skin by name; empty: its button style
  Ref<SceneObject> target;
  std::string targetType;  // which behaviour of the target; empty: the first that has it
  std::string operation;
  Argument argument = Argument::None;
  int intArgument = 0;
  std::string stringArgument;

 private:
  Behaviour* receiver() const;
  void checkBinding() const;
};

}  // namespace engine
