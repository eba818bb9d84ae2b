#pragma once

#include <iosfwd>
#include <string>

namespace engine {

// A 2D vector of floats: screen and GUI positions and sizes (pixels) or planar directions.
// Equality is exact, component by component.
struct Vector2 {
  // Vectors shorter than this normalise to zero rather than to a noisy direction.
  static constexpr float kMinNormalizeLength = 1e-5f;

  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vector2 a, Vector2 b);
  // t is clamped to [0, 1].
  static Vector2 lerp(Vector2 a, Vector2 b, float t);

  constexpr float sqrMagnitude() const { return dot(*this, *this); }
  float magnitude() const;
  Vector2 normalized() const;
  // One decimal per component, e.g. "(50.0, 25.0)"; values that round to zero print as "0.0".
  std::string toString() const;

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
  return a += b;
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
  return a -= b;
}
constexpr Vector2 operator-(Vector2 v) {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
  return v *= s;
}
constexpr Vector2 operator*(float s, Vector2 v) {
  return v *= s;
}
constexpr Vector2 operator/(Vector2 v, float s) {
  return v /= s;
}

// Full precision, for diagnostics; use toString() for text shown to players.
std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace engine
