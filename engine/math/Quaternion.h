#pragma once

// Rotations in Stagbow's world space.
//
// Space is left-handed with Y up: +x is right, +y is up, +z is forward. A positive angle about an
// axis turns clockwise when seen from the axis tip looking back at the origin (left-hand rule:
// thumb along the axis, fingers curl the positive way). Hence:
//   yaw   +90 about +y turns forward (+z) into right (+x);
//   pitch +90 about +x turns forward (+z) into down (-y), nose down;
//   roll  +90 about +z turns up (+y) into left (-x).
//
// Products compose right to left: (a * b) * v == a * (b * v), so b is applied first.
//
// Euler angles are degrees stored as (x = pitch, y = yaw, z = roll) and are applied roll first,
// then pitch, then yaw: euler(p, y, r) == euler(0, y, 0) * euler(p, 0, 0) * euler(0, 0, r).
// toEuler() returns every angle in [0, 360), pitch within [0, 90] or [270, 360). At pitch +-90
// yaw and roll turn about the same axis; toEuler() then puts the whole turn in yaw and returns
// roll 0. fromEuler(toEuler(q)) gives q back, possibly as -q (the same rotation).
//
// All angles in this API are in degrees.

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z) * sin(angle / 2), w = cos(angle / 2). q and -q are
// the same rotation. Default construction gives the identity.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static Quaternion fromEuler(Vector3 degrees);
  static Quaternion euler(float pitch, float yaw, float roll);
  // Zero axis gives the identity; other axes need not be unit length.
  static Quaternion angleAxis(float degrees, Vector3 axis);
  // Turns forward (+z) onto forward and up (+y) as close to up as possible. A zero forward gives
  // the identity; an up that is zero or parallel to forward gives the shortest turn from +z.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Shortest turn taking the direction of from onto the direction of to.
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  // Constant angular speed along the shorter way round; t is clamped to [0, 1].
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegrees, landing exactly on to; negative turns away.
  static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Angle of the smallest turn between the two orientations, 0..180.
  static float angle(Quaternion a, Quaternion b);
  // No component is infinite or NaN.
  bool isFinite() const;
  static constexpr float dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // (pitch, yaw, roll), each in [0, 360); see the conventions above.
  Vector3 toEuler() const;
  // degrees in [0, 180] about a unit axis; the identity reports 0 about +x.
  void toAngleAxis(float& degrees, Vector3& axis) const;
  Quaternion inverse() const;
  // Unit length; a (near) zero quaternion gives the identity.
  Quaternion normalized() const;

  // Rotation rhs followed by this one.
  Quaternion operator*(Quaternion rhs) const;
  // Rotates v; expects a unit quaternion.
  Vector3 operator*(Vector3 v) const;
  // The same rotation with every component negated.
  constexpr Quaternion operator-() const { return {-x, -y, -z, -w}; }
};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
