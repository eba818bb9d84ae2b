/*
 * Tests points against a rectangle and prints it.
 */
#include "engine/math/Rect.h"

#include <ostream>

namespace engine {

bool Rect::contains(Vector2 point) const {
  // A rect of zero width or height contains nothing, not even its own corner.
  return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(x " << rect.x << ", y " << rect.y << ", width " << rect.width << ", height "
             << rect.height << ')';
}

}  // namespace engine
