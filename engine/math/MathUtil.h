#pragma once

#include <limits>
#include <numbers>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// Scalar helpers shared by gameplay and engine code. Angles are in degrees.
class MathUtil {
 public:
  static constexpr float kPi = std::numbers::pi_v<float>;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Shortest smoothing time smoothDamp accepts, in seconds; keeps its spring rate finite.
  static constexpr float kMinSmoothTime = 0.0001f;

  MathUtil() = delete;

  static constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
  // t is clamped to [0, 1].
  static constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
  // The t in [0, 1] with lerp(a, b, t) == value; 0 when a == b.
  static float inverseLerp(float a, float b, float value);
  // Wraps t into [0, length) for length > 0, e.g. repeat(-90, 360) == 270.
  static float repeat(float t, float length);
  // Shortest signed turn from current to target, in (-180, 180].
  static float deltaAngle(float current, float target);
  // Interpolates along the shortest turn; the result is not wrapped (lerpAngle(350, 10, 1) == 360).
  static float lerpAngle(float a, float b, float t);
  // Steps current toward target by at most maxDelta, landing exactly on target.
  static float moveTowards(float current, float target, float maxDelta);
  // As moveTowards, along the shortest turn; returns target itself once it is within reach.
  static float moveTowardsAngle(float current, float target, float maxDelta);
  // Equal within a relative tolerance of 1e-6, or an absolute one of 1e-6 near zero.
  static bool approximately(float a, float b);
  // 1 for zero and positive values, -1 for negative ones.
  static constexpr float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

  // Critically damped spring toward target that settles in roughly smoothTime seconds without
  // passing it. velocity (units per second) carries the state between calls; maxSpeed caps it.
  // deltaTime <= 0 returns current and leaves velocity untouched.
  static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = kInfinity);
  static Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = kInfinity);

  // Fixed-point text with the given number of decimals (0..9), rounded to nearest from the
  // float's exact value, ties to even as printf does: 0.25 -> "0.2", 0.15f -> "0.2". Never
  // prints a negative zero ("-0.04" -> "0.0"). Independent of the C locale.
  static std::string formatFixed(float value, int decimals);
};

}  // namespace engine
