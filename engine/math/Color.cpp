/*
 * Blends colours component by component and writes them to streams as text.
 */
#include "engine/math/Color.h"

#include <ostream>

#include "engine/math/MathUtil.h"

namespace engine {

Color Color::lerp(Color from, Color to, float t) {
  const float s = MathUtil::clamp01(t);
  // Only t is clamped, so red going from 1 to 3 is 2 halfway.
  return {from.r + (to.r - from.r) * s, from.g + (to.g - from.g) * s, from.b + (to.b - from.b) * s,
          from.a + (to.a - from.a) * s};
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
