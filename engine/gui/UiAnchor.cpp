/*
 * Supplies the anchor names, whose positions must equal the UiAnchor values, so the two lists
 * change together.
 */
#include "engine/gui/UiAnchor.h"

namespace engine {

const std::vector<std::string_view>& uiAnchorNames() {
  static const std::vector<std::string_view> kNames = {
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight", "Stretch"};
  return kNames;
}

}  // namespace engine
