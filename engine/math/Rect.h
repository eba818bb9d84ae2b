#pragma once

#include <iosfwd>

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle (GUI code uses a top-left origin with y growing down; the type does
// not care). A negative width or height covers the span between x and x + width, so the min/max
// accessors always come out ordered.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float xMin() const { return width < 0.0f ? x + width : x; }
  constexpr float xMax() const { return width < 0.0f ? x : x + width; }
  constexpr float yMin() const { return height < 0.0f ? y + height : y; }
  constexpr float yMax() const { return height < 0.0f ? y : y + height; }
  constexpr Vector2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }

  // Half-open: the min edges are inside, the max edges are not, so tiled rects never share a point.
  bool contains(Vector2 point) const;

  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace engine
