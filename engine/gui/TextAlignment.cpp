/*
 * Holds the table that links alignments to their names by position, so a new enum value needs its
 * name at the same place.
 */
#include "engine/gui/TextAlignment.h"

namespace engine {

const std::vector<std::string_view>& textAlignmentNames() {
  static const std::vector<std::string_view> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
  return kNames;
}

std::string_view textAlignmentName(TextAlignment alignment) {
  const auto index = static_cast<std::size_t>(alignment);
  const std::vector<std::string_view>& names = textAlignmentNames();
  // A value outside the enum gives "?" and never reads past the table.
  return index < names.size() ? names[index] : std::string_view("?");
}

}  // namespace engine
