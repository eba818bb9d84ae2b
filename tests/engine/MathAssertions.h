/*
 * Supplies predicate formatters that compare vectors, rotations and angle triples within a
 * tolerance and print both expressions with their values on failure. The test framework passes the
 * source text of the three arguments first and then their values; the tolerance's text goes
 * unused.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Tolerant comparisons for the math tests, usable with EXPECT_PRED_FORMAT3.
namespace test {

using engine::Quaternion;
using engine::Vector3;

// The tolerance bounds each component, not the length: with tolerance 1 a difference of (1, 1, 1)
// passes although it is about 1.73 long.
inline ::testing::AssertionResult vectorNear(const char* actualText, const char* expectedText,
                                             const char*, Vector3 actual, Vector3 expected,
                                             float tolerance) {
  const Vector3 d = actual - expected;
  if (std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actualText << " = " << actual << " is not within "
                                       << tolerance << " of " << expectedText << " = " << expected;
}

// q and -q are the same rotation, so either sign matches.
inline ::testing::AssertionResult sameRotation(const char* actualText, const char* expectedText,
                                               const char*, Quaternion actual, Quaternion expected,
                                               float tolerance) {
  // The largest gap to expected and to its negation are kept apart, so one sign must fit all four
  // components. For (0, 0, 0, -1) against (0, 0, 0, 1), plus is 2 and minus is 0, which matches.
  float plus = 0.0f;
  float minus = 0.0f;
  const float a[] = {actual.x, actual.y, actual.z, actual.w};
  const float e[] = {expected.x, expected.y, expected.z, expected.w};
  for (int i = 0; i < 4; ++i) {
    plus = std::max(plus, std::abs(a[i] - e[i]));
    minus = std::max(minus, std::abs(a[i] + e[i]));
  }
  if (std::min(plus, minus) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actualText << " = " << actual << " is not the rotation " << expectedText << " = "
         << expected << " within " << tolerance;
}

// Difference of two angles in degrees, ignoring whole turns.
inline float angleGap(float a, float b) {
  // For 359 and 1 the remainder is 358, and the shorter way round is 2.
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Each angle is compared on its own, so two triples for the same rotation can still differ: (180,
// 180, 180) does not match (0, 0, 0).
inline ::testing::AssertionResult anglesNear(const char* actualText, const char* expectedText,
                                             const char*, Vector3 actual, Vector3 expected,
                                             float tolerance) {
  if (std::max({angleGap(actual.x, expected.x), angleGap(actual.y, expected.y),
                angleGap(actual.z, expected.z)}) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actualText << " = " << actual << " is not within " << tolerance << " degrees of "
         << expectedText << " = " << expected;
}

}  // namespace test
