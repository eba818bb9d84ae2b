#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine transform of GUI pixels (y grows down):
//   x' = m00 x + m01 y + m02
//   y' = m10 x + m11 y + m12
struct Affine2D {
  float m00 = 1.0f;
  float m01 = 0.0f;
  float m02 = 0.0f;
  float m10 = 0.0f;
  float m11 = 1.0f;
  float m12 = 0.0f;

  static constexpr Affine2D identity() { return {}; }
  static constexpr Affine2D translation(Vector2 offset) {
    return {1.0f, 0.0f, offset.x, 0.0f, 1.0f, offset.y};
  }
  static constexpr Affine2D scale(Vector2 factors) {
    return {factors.x, 0.0f, 0.0f, 0.0f, factors.y, 0.0f};
  }
  // Positive degrees turn clockwise on screen, since y points down.
  static Affine2D rotation(float degrees);

  Vector2 apply(Vector2 point) const;
  // Empty when the transform squashes the plane onto a line or a point.
  std::optional<Affine2D> inverse() const;
  bool isIdentity() const { return *this == identity(); }

  bool operator==(const Affine2D&) const = default;
};

// The transform that applies `second` after `first` is `second * first`.
Affine2D operator*(const Affine2D& second, const Affine2D& first);

}  // namespace engine
