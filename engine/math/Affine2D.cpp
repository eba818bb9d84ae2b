/*
 * Builds, applies, chains and inverts 2D affine transforms held as the top two rows of a 3 x 3
 * matrix whose last row is implicitly 0 0 1.
 */
#include "engine/math/Affine2D.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Affine2D Affine2D::rotation(float degrees) {
  const float c = std::cos(degrees * MathUtil::kDeg2Rad);
  const float s = std::sin(degrees * MathUtil::kDeg2Rad);
  return {c, -s, 0.0f, s, c, 0.0f};
}

Vector2 Affine2D::apply(Vector2 point) const {
  return {m00 * point.x + m01 * point.y + m02, m10 * point.x + m11 * point.y + m12};
}

std::optional<Affine2D> Affine2D::inverse() const {
  const float det = m00 * m11 - m01 * m10;
  // The bound is absolute: a uniform scale of 1e-7 has determinant 1e-14 and so gives no inverse.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) {
    return std::nullopt;
  }
  const float i00 = m11 / det;
  const float i01 = -m01 / det;
  const float i10 = -m10 / det;
  const float i11 = m00 / det;
  // The old offset goes through the inverted linear part and is negated: scale 2 with offset 6
  // inverts to scale 0.5 with offset -3.
  return Affine2D{i00, i01, -(i00 * m02 + i01 * m12), i10, i11, -(i10 * m02 + i11 * m12)};
}

Affine2D operator*(const Affine2D& second, const Affine2D& first) {
  const Affine2D& a = second;
  const Affine2D& b = first;
  return {a.m00 * b.m00 + a.m01 * b.m10,         a.m00 * b.m01 + a.m01 * b.m11,
          a.m00 * b.m02 + a.m01 * b.m12 + a.m02, a.m10 * b.m00 + a.m11 * b.m10,
          a.m10 * b.m01 + a.m11 * b.m11,         a.m10 * b.m02 + a.m11 * b.m12 + a.m12};
}

}  // namespace engine
