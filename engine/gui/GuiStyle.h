#pragma once

#include <string>

#include "engine/gui/GuiStyleState.h"
#include "engine/gui/TextAlignment.h"
#include "engine/math/Vector2.h"

namespace engine {

// The look of a GUI control: backgrounds and text colours per state, font size, alignment of
// the content, and fixed sizes.
class GuiStyle {
 public:
  static constexpr int kDefaultFontSize = 14;  // pixels, for a font size of 0

  std::string name;
  GuiStyleState normal;
  GuiStyleState hover;   // the pointer is down over the control, which is not the one held
  GuiStyleState active;  // the control is held
  int fontSize = 0;      // pixels; 0 takes kDefaultFontSize
  TextAlignment alignment = TextAlignment::UpperLeft;
  // Pixels; 0 means none. Kept for sliders and their thumbs; controls placed with a rectangle
  // take the rectangle's size.
  float fixedWidth = 0.0f;
  float fixedHeight = 0.0f;
  // The background keeps its image's shape, centred in the control (a round button stays
  // round on a screen of any shape); otherwise it is stretched over the whole control.
  bool fitBackground = false;
  // (0, 0) keeps the font size on every screen; otherwise the font size is meant for a screen
  // of that many pixels, and text on another screen is sized by the factor that fits the
  // reference inside it (labels in rectangles that are fractions of the screen stay inside).
  Vector2 textReferenceSize = Vector2::zero();

  int effectiveFontSize() const;
  // The font size on a screen of this many pixels.
  int fontSizeOn(float screenWidth, float screenHeight) const;
  const GuiStyleState& state(bool hovered, bool held) const;
};

}  // namespace engine
