#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Where text and images sit inside their rectangle.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The names content uses, in the order of the enum's values.
const std::vector<std::string_view>& textAlignmentNames();
std::string_view textAlignmentName(TextAlignment alignment);

}  // namespace engine
