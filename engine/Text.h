#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/ComponentType.h"
#include "engine/GuiStyle.h"
#include "engine/Rect.h"
#include "engine/TextAlignment.h"
#include "engine/UiGraphic.h"

namespace engine {

// A retained UI text label.
class Text : public UiGraphic {
 public:
  static void describe(ComponentTypeBuilder<Text>& t);

  void draw(DrawList& list) const override;

  std::string text;
  int fontSize = GuiStyle::kDefaultFontSize;  // pixels
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::UpperLeft;
  Rect rect;  // GUI pixels, origin top-left
};

}  // namespace engine
