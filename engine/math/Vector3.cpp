/*
 * Implements the Vector3 operations that need a square root, an arc tangent or text. Length is the
 * base: distance, normalized and moveTowards go through magnitude, while projectOnPlane works from
 * the squared length and takes no root. Functions that divide by a length first deal with one that
 * is zero or too short.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <ostream>

#include "engine/math/MathUtil.h"

namespace engine {

float Vector3::distance(Vector3 a, Vector3 b) {
  return (a - b).magnitude();
}

float Vector3::angle(Vector3 from, Vector3 to) {
  // atan2 stays accurate for nearly parallel vectors, where acos of the dot product does not.
  const float sine = cross(from, to).magnitude();
  const float cosine = dot(from, to);
  // Two zeros mean the angle has no direction to measure. The test also catches a cosine of
  // negative zero, for which atan2 would return pi and so 180 degrees.
  if (sine == 0.0f && cosine == 0.0f) {
    return 0.0f;
  }
  return std::atan2(sine, cosine) * MathUtil::kRad2Deg;
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * MathUtil::clamp01(t);
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 toTarget = target - current;
  const float remaining = toTarget.magnitude();
  // The zero test matters when maxDelta is negative, as the division below would otherwise be by
  // zero. A negative maxDelta moves away from target.
  if (remaining <= maxDelta || remaining == 0.0f) {
    return target;
  }
  return current + toTarget * (maxDelta / remaining);
}

Vector3 Vector3::projectOnPlane(Vector3 vector, Vector3 planeNormal) {
  const float normalSqr = planeNormal.sqrMagnitude();
  if (normalSqr < kMinNormalizeLength * kMinNormalizeLength) {
    return vector;
  }
  // Dividing by the squared length makes up for a normal of any length: (1, -1, 0) with normal (0,
  // 2, 0) gives -2 / 4 = -0.5, which leaves (1, 0, 0).
  return vector - planeNormal * (dot(vector, planeNormal) / normalSqr);
}

float Vector3::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  return length < kMinNormalizeLength ? zero() : *this / length;
}

std::string Vector3::toString() const {
  return "(" + MathUtil::formatFixed(x, 1) + ", " + MathUtil::formatFixed(y, 1) + ", " +
         MathUtil::formatFixed(z, 1) + ")";
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

bool Vector3::isFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace engine
