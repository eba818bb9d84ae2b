#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Below this |cos(pitch)| yaw and roll cannot be told apart, even in double precision.
constexpr double kGimbalCosine = 1e-5;
// Past this cosine of the half-angle, slerp falls back to a normalised lerp (sin(theta) ~ 0).
constexpr float kSlerpLinearCosine = 0.9995f;
constexpr float kMinLength = 1e-6f;

float wrapDegrees(double degrees) {
  // A float quaternion holds an angle to about 3e-5 degrees: 350 comes back as 349.99997.
  // Rounding to 1e-4 degrees gives authored angles back exactly, so that comparisons against
  // table bounds (a pitch of exactly 350 or 20) read what was set.
  degrees = std::round(degrees * 1e4) / 1e4;
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) {
    wrapped += 360.0;
  }
  const auto result = static_cast<float>(wrapped);
  // Rounding to float can land on 360, and fmod may return -0.
  return (result >= 360.0f || result == 0.0f) ? 0.0f : result;
}

// Rotation whose matrix has the columns right, up, forward (an orthonormal, left-handed basis).
Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const float trace = right.x + up.y + forward.z;
  Quaternion q;
  // Divide by the largest of the four candidates to keep the result accurate.
  if (trace > 0.0f) {
    const float s = 2.0f * std::sqrt(1.0f + trace);
    q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
  } else if (right.x > up.y && right.x > forward.z) {
    const float s = 2.0f * std::sqrt(1.0f + right.x - up.y - forward.z);
    q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
  } else if (up.y > forward.z) {
    const float s = 2.0f * std::sqrt(1.0f + up.y - right.x - forward.z);
    q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + forward.z - right.x - up.y);
    q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::fromEuler(Vector3 degrees) {
  return angleAxis(degrees.y, Vector3::up()) * angleAxis(degrees.x, Vector3::right()) *
         angleAxis(degrees.z, Vector3::forward());
}

Quaternion Quaternion::euler(float pitch, float yaw, float roll) {
  return fromEuler({pitch, yaw, roll});
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero()) {
    return identity();
  }
  const float half = 0.5f * degrees * MathUtil::kDeg2Rad;
  const Vector3 v = unit * std::sin(half);
  return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) {
    return identity();
  }
  const Vector3 r = Vector3::cross(up.normalized(), f).normalized();
  if (r == Vector3::zero()) {
    return fromToRotation(Vector3::forward(), f);
  }
  return fromBasis(r, Vector3::cross(f, r), f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  // Double precision: for nearly opposite directions the axis comes from a tiny cross product.
  const double fromLength = std::hypot(double{from.x}, double{from.y}, double{from.z});
  const double toLength = std::hypot(double{to.x}, double{to.y}, double{to.z});
  if (fromLength < kMinLength || toLength < kMinLength) {
    return identity();
  }
  const double ax = from.x / fromLength, ay = from.y / fromLength, az = from.z / fromLength;
  const double bx = to.x / toLength, by = to.y / toLength, bz = to.z / toLength;
  // (cross(a, b), 1 + dot(a, b)) is the wanted rotation scaled by 2 cos(angle / 2).
  const double cx = ay * bz - az * by;
  const double cy = az * bx - ax * bz;
  const double cz = ax * by - ay * bx;
  const double cw = 1.0 + ax * bx + ay * by + az * bz;
  const double length = std::sqrt(cx * cx + cy * cy + cz * cz + cw * cw);
  if (length < 1e-9) {
    // Opposite directions: a half turn about any axis perpendicular to from.
    const Vector3 a{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az)};
    Vector3 axis = Vector3::cross(a, Vector3::right());
    if (axis.sqrMagnitude() < 0.01f) {
      axis = Vector3::cross(a, Vector3::up());
    }
    return angleAxis(180.0f, axis);
  }
  return {static_cast<float>(cx / length), static_cast<float>(cy / length),
          static_cast<float>(cz / length), static_cast<float>(cw / length)};
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  return slerpUnclamped(a, b, MathUtil::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = dot(a, b);
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  float weightA = 1.0f - t;
  float weightB = t;
  if (cosine < kSlerpLinearCosine) {
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    weightA = std::sin((1.0f - t) * theta) / sine;
    weightB = std::sin(t * theta) / sine;
  }
  return Quaternion{weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y,
                    weightA * a.z + weightB * b.z, weightA * a.w + weightB * b.w}
      .normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float total = angle(from, to);
  if (total == 0.0f) {
    return to;
  }
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation keeps small angles accurate, unlike acos of the dot product.
  const Quaternion relative = a.inverse() * b;
  const float sine =
      std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
  return 2.0f * std::atan2(sine, std::abs(relative.w)) * MathUtil::kRad2Deg;
}

Vector3 Quaternion::toEuler() const {
  // Double precision: near pitch +-90 the matrix terms cancel and float would scramble yaw/roll.
  const double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
  if (length == 0.0) {
    return Vector3::zero();
  }
  const double qx = x / length, qy = y / length, qz = z / length, qw = w / length;
  // Entries m<row><column> of R = Ry(yaw) * Rx(pitch) * Rz(roll).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);  // cos(y) cos(r) + sin(y) sin(p) sin(r)
  const double m02 = 2.0 * (qx * qz + qw * qy);        // sin(y) cos(p)
  const double m10 = 2.0 * (qx * qy + qw * qz);        // cos(p) sin(r)
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(p) cos(r)
  const double m12 = 2.0 * (qy * qz - qw * qx);        // -sin(p)
  const double m20 = 2.0 * (qx * qz - qw * qy);        // cos(y) sin(p) sin(r) - sin(y) cos(r)
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(y) cos(p)
  const double cosPitch = std::hypot(m10, m11);
  const double pitch = std::atan2(-m12, cosPitch);
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch > kGimbalCosine) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // With roll 0, m00 = cos(yaw) and m20 = -sin(yaw).
    yaw = std::atan2(-m20, m00);
  }
  return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg),
          wrapDegrees(roll * kRadToDeg)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  if (q.w < 0.0f) {
    q = -q;
  }
  const Vector3 v{q.x, q.y, q.z};
  const float sine = v.magnitude();
  degrees = 2.0f * std::atan2(sine, q.w) * MathUtil::kRad2Deg;
  axis = sine > kMinLength ? v / sine : Vector3::right();
}

Quaternion Quaternion::inverse() const {
  const float lengthSqr = dot(*this, *this);
  if (lengthSqr < kMinLength * kMinLength) {
    return identity();
  }
  return {-x / lengthSqr, -y / lengthSqr, -z / lengthSqr, w / lengthSqr};
}

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(dot(*this, *this));
  if (length < kMinLength) {
    return identity();
  }
  return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::operator*(Quaternion rhs) const {
  return {
      w * rhs.x + x * rhs.w + y * rhs.z - z * rhs.y, w * rhs.y - x * rhs.z + y * rhs.w + z * rhs.x,
      w * rhs.z + x * rhs.y - y * rhs.x + z * rhs.w, w * rhs.w - x * rhs.x - y * rhs.y - z * rhs.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
  const Vector3 u{x, y, z};
  const Vector3 t = 2.0f * Vector3::cross(u, v);
  return v + w * t + Vector3::cross(u, t);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

bool Quaternion::isFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

}  // namespace engine
