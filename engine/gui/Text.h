#pragma once

#include <string>

#include "engine/gui/GuiStyle.h"
#include "engine/gui/TextAlignment.h"
#include "engine/gui/UiAnchor.h"
#include "engine/gui/UiGraphic.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// A retained UI text label.
class Text : public UiGraphic {
 public:
  static void describe(ComponentTypeBuilder<Text>& t);

  void draw(DrawList& list) const override;

  std::string text;
  int fontSize = GuiStyle::kDefaultFontSize;  // pixels (reference pixels under a UiCanvas)
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::UpperLeft;
  Rect rect;  // GUI pixels, origin top-left (reference pixels under a UiCanvas)
  UiAnchor anchor = UiAnchor::MiddleCenter;
};

}  // namespace engine
