#pragma once

#include <iosfwd>

namespace engine {

// A linear RGBA colour with components in 0..1 (not clamped, so tints can overshoot on purpose).
// Default construction gives transparent black.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f}; }

  // Every component including alpha; t is clamped to [0, 1].
  static Color lerp(Color from, Color to, float t);

  bool operator==(const Color&) const = default;
};

// Scales every component, alpha included.
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
// Component-wise product, as used for tinting.
constexpr Color operator*(Color p, Color q) {
  return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
