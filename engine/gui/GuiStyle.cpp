#include "engine/gui/GuiStyle.h"

namespace engine {

int GuiStyle::effectiveFontSize() const {
  return fontSize > 0 ? fontSize : kDefaultFontSize;
}

const GuiStyleState& GuiStyle::state(bool hovered, bool held) const {
  if (held) {
    return active;
  }
  return hovered ? hover : normal;
}

}  // namespace engine
