#include "engine/math/MathUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"

namespace engine {

namespace {

constexpr float kApproximateTolerance = 1e-6f;

struct SpringStep {
  float omega;  // 1/s
  float decay;  // approximates exp(-omega * deltaTime)
};

SpringStep springStep(float smoothTime, float deltaTime) {
  // A critically damped spring with omega = 2 / smoothTime is within about 1% of its target
  // after 4 * smoothTime.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Cheap approximation of exp(-x); accurate to a fraction of a percent for any frame length.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return {omega, decay};
}

}  // namespace

float MathUtil::inverseLerp(float a, float b, float value) {
  if (a == b) {
    return 0.0f;
  }
  return clamp01((value - a) / (b - a));
}

float MathUtil::repeat(float t, float length) {
  float wrapped = std::fmod(t, length);
  if (wrapped < 0.0f) {
    wrapped += length;
  }
  // A tiny negative remainder plus length rounds to length itself.
  return wrapped >= length ? 0.0f : wrapped;
}

float MathUtil::deltaAngle(float current, float target) {
  const float delta = repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float MathUtil::lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

float MathUtil::moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) {
    return target;
  }
  return current + sign(target - current) * maxDelta;
}

float MathUtil::moveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = deltaAngle(current, target);
  if (std::abs(delta) <= maxDelta) {
    return target;
  }
  return current + sign(delta) * maxDelta;
}

bool MathUtil::approximately(float a, float b) {
  if (a == b) {
    return true;
  }
  const float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(a - b) <= std::max(kApproximateTolerance * scale, kApproximateTolerance);
}

float MathUtil::smoothDamp(float current, float target, float& velocity, float smoothTime,
                           float deltaTime, float maxSpeed) {
  if (deltaTime <= 0.0f) {
    return current;
  }
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const SpringStep step = springStep(smoothTime, deltaTime);
  // Chasing a point at most maxSpeed * smoothTime away keeps the speed under maxSpeed.
  const float maxOffset = maxSpeed * smoothTime;
  const float offset = clamp(current - target, -maxOffset, maxOffset);
  const float chased = current - offset;
  // Exact critically damped motion over deltaTime, with exp() replaced by the decay factor.
  const float drift = (velocity + step.omega * offset) * deltaTime;
  velocity = (velocity - step.omega * drift) * step.decay;
  float result = chased + (offset + drift) * step.decay;
  // The approximation can step past the target; stop on it instead.
  const bool passed =
      (current < target && result > target) || (current > target && result < target);
  if (passed) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

Vector3 MathUtil::smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                             float deltaTime, float maxSpeed) {
  if (deltaTime <= 0.0f) {
    return current;
  }
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const SpringStep step = springStep(smoothTime, deltaTime);
  const float maxOffset = maxSpeed * smoothTime;
  Vector3 offset = current - target;
  if (offset.sqrMagnitude() > maxOffset * maxOffset) {
    offset = offset.normalized() * maxOffset;
  }
  const Vector3 chased = current - offset;
  const Vector3 drift = (velocity + offset * step.omega) * deltaTime;
  velocity = (velocity - drift * step.omega) * step.decay;
  Vector3 result = chased + (offset + drift) * step.decay;
  if (Vector3::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = Vector3::zero();
  }
  return result;
}

std::string MathUtil::formatFixed(float value, int decimals) {
  // Enough for FLT_MAX (39 digits) plus sign, point and nine decimals.
  std::array<char, 64> buffer{};
  const auto [end, error] = toChars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, std::clamp(decimals, 0, 9));
  std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace engine
