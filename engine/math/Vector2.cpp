/*
 * Supplies the length, blending and text output of 2D vectors; distance and normalized both build
 * on magnitude.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <ostream>

#include "engine/math/MathUtil.h"

namespace engine {

float Vector2::distance(Vector2 a, Vector2 b) {
  return (a - b).magnitude();
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * MathUtil::clamp01(t);
}

float Vector2::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  // Dividing by a tiny length would blow up rounding errors, so such vectors become zero; callers
  // must expect length 0 as well as 1.
  return length < kMinNormalizeLength ? zero() : *this / length;
}

std::string Vector2::toString() const {
  return "(" + MathUtil::formatFixed(x, 1) + ", " + MathUtil::formatFixed(y, 1) + ")";
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
