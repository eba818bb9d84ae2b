/*
 * Works out the font size and the state to draw a style with.
 */
#include "engine/gui/GuiStyle.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GuiStyle::effectiveFontSize() const {
  return fontSize > 0 ? fontSize : kDefaultFontSize;
}

int GuiStyle::fontSizeOn(float screenWidth, float screenHeight) const {
  const int size = effectiveFontSize();
  if (textReferenceSize.x <= 0 || textReferenceSize.y <= 0 || screenWidth <= 0 ||
      screenHeight <= 0) {
    return size;
  }
  // Size 14 meant for 1280 x 800 becomes 21 on 2560 x 1200: the factor is min(2, 1.5). The floor
  // of 1 keeps tiny screens from rounding to 0.
  const float scale =
      std::min(screenWidth / textReferenceSize.x, screenHeight / textReferenceSize.y);
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

const GuiStyleState& GuiStyle::state(bool hovered, bool held) const {
  if (held) {
    return active;
  }
  return hovered ? hover : normal;
}

}  // namespace engine
