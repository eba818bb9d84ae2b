#pragma once

#include <iosfwd>
#include <string>

namespace engine {

// A 3D vector of floats in the left-handed, Y-up world space (see Quaternion.h): positions in
// metres, directions, velocities, Euler angles in degrees. Equality is exact, component by
// component.
struct Vector3 {
  // Vectors shorter than this normalise to zero rather than to a noisy direction.
  static constexpr float kMinNormalizeLength = 1e-5f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

  static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // cross(right, up) == forward.
  static constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vector3 a, Vector3 b);
  // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
  static float angle(Vector3 from, Vector3 to);
  // t is clamped to [0, 1].
  static Vector3 lerp(Vector3 a, Vector3 b, float t);
  // Moves current in a straight line toward target by at most maxDelta, landing exactly on it.
  static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Removes the part of vector along planeNormal (which need not be unit length).
  static Vector3 projectOnPlane(Vector3 vector, Vector3 planeNormal);

  constexpr float sqrMagnitude() const { return dot(*this, *this); }
  float magnitude() const;
  Vector3 normalized() const;
  // One decimal per component, e.g. "(1.0, 2.0, 3.0)"; values that round to zero print as "0.0".
  std::string toString() const;
  // No component is infinite or NaN.
  bool isFinite() const;

  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
  return a += b;
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
  return a -= b;
}
constexpr Vector3 operator-(Vector3 v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
  return v *= s;
}
constexpr Vector3 operator*(float s, Vector3 v) {
  return v *= s;
}
constexpr Vector3 operator/(Vector3 v, float s) {
  return v /= s;
}

// Full precision, for diagnostics; use toString() for text shown to players.
std::ostream& operator<<(std::ostream& out, Vector3 v);

}  // namespace engine
