#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Which point of the screen a retained UI element under a UiCanvas keeps its distance from:
// a corner, the middle of an edge or the screen's middle; Stretch covers the same fraction of
// the screen whatever its shape (backgrounds).
enum class UiAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
  Stretch,
};

// The names content uses, in the order of the enumeration.
const std::vector<std::string_view>& uiAnchorNames();

}  // namespace engine
