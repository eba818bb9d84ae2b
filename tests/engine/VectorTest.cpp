/*
 * Pins down the arithmetic, geometry and text output of Vector2 and Vector3 with small worked
 * values. Equality is asked where floats hold the result exactly or a function must hand back one
 * of its arguments; a tolerance is used where rounding may disturb the last digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/engine/MathAssertions.h"

using engine::Vector2;
using engine::Vector3;
using test::vectorNear;

namespace {

TEST(Vector2Test, ArithmeticWorksPerComponent) {
  const Vector2 a{1, 2};
  const Vector2 b{3, -4};
  EXPECT_EQ(a + b, (Vector2{4, -2}));
  EXPECT_EQ(a - b, (Vector2{-2, 6}));
  EXPECT_EQ(-a, (Vector2{-1, -2}));
  EXPECT_EQ(a * 2.0f, (Vector2{2, 4}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(b / 2.0f, (Vector2{1.5f, -2}));
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(Vector2::dot(a, b), -5.0f);
  EXPECT_FLOAT_EQ(b.magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(b.sqrMagnitude(), 25.0f);
  EXPECT_FLOAT_EQ(Vector2::distance(a, b), std::sqrt(40.0f));
}

// A t outside 0 to 1 gives an end point and does not extrapolate: -1 yields a, and 3 yields b.
TEST(Vector2Test, LerpClampsT) {
  const Vector2 a{0, 10};
  const Vector2 b{10, 20};
  EXPECT_EQ(Vector2::lerp(a, b, 0.25f), (Vector2{2.5f, 12.5f}));
  EXPECT_EQ(Vector2::lerp(a, b, -1), a);
  EXPECT_EQ(Vector2::lerp(a, b, 3), b);
}

// Very short vectors give zero, since dividing by their length would blow up rounding noise. A
// length of 1e-4 is still normalized here, while 1e-6 is not.
TEST(Vector2Test, NormalizedIsUnitOrZeroForTinyVectors) {
  struct Case {
    Vector2 input;
    Vector2 expected;
  };
  const Case cases[] = {
      {{3, 4}, {0.6f, 0.8f}},
      {{0, -1e-4f}, {0, -1}},
      {{1e-6f, 0}, {0, 0}},
      {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vector2 n = c.input.normalized();
    EXPECT_NEAR(n.x, c.expected.x, 1e-6f) << c.input;
    EXPECT_NEAR(n.y, c.expected.y, 1e-6f) << c.input;
  }
}

struct TextCase {
  Vector2 value;
  const char* text;
};

// A negative value that rounds to zero loses its sign, so -0.04 prints as 0.0 and not as -0.0.
TEST(Vector2Test, ToStringPrintsOneDecimalPerComponent) {
  const TextCase cases[] = {
      {{50, 25}, "(50.0, 25.0)"},
      {{-0.5f, 3}, "(-0.5, 3.0)"},
      {{1234.56f, -7.04f}, "(1234.6, -7.0)"},
      // Rounded from the float's exact value, ties to even: 0.25 is exact, 0.35f is 0.3499...
      {{0.25f, 0.35f}, "(0.2, 0.3)"},
      {{0.75f, 0.15f}, "(0.8, 0.2)"},
      {{-0.04f, -0.0f}, "(0.0, 0.0)"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.value.toString(), c.text);
  }
}

// The lengths come out whole by choice: (2, 3, 6) gives the root of 4 + 9 + 36 = 49, and the two
// points of the distance check differ by that same vector.
TEST(Vector3Test, ArithmeticWorksPerComponent) {
  const Vector3 a{1, 2, 3};
  const Vector3 b{-2, 0.5f, 4};
  EXPECT_EQ(a + b, (Vector3{-1, 2.5f, 7}));
  EXPECT_EQ(a - b, (Vector3{3, 1.5f, -1}));
  EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
  EXPECT_EQ(a * 2.0f, (Vector3{2, 4, 6}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, (Vector3{0.5f, 1, 1.5f}));
  EXPECT_EQ(Vector3::scale(a, b), (Vector3{-2, 1, 12}));
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(Vector3::dot(a, b), 11.0f);
  EXPECT_FLOAT_EQ((Vector3{2, 3, 6}.magnitude()), 7.0f);
  EXPECT_FLOAT_EQ((Vector3::distance({1, 1, 1}, {3, 4, 7})), 7.0f);
}

TEST(Vector3Test, CrossFollowsTheAxisOrder) {
  EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::right()), Vector3::back());
  // The product is (6.5, -10, 4.5), at right angles to both inputs: with a the dot is 6.5 - 20 +
  // 13.5 = 0.
  const Vector3 a{1, 2, 3};
  const Vector3 b{-2, 0.5f, 4};
  const Vector3 c = Vector3::cross(a, b);
  EXPECT_FLOAT_EQ(Vector3::dot(c, a), 0.0f);
  EXPECT_FLOAT_EQ(Vector3::dot(c, b), 0.0f);
}

// The tiny angle guards precision: 1e-4 radians is 0.0057296 degrees, but its cosine rounds to 1
// in a float, so an arc cosine taken from that would give 0. A zero vector has no direction, and
// its angle is defined as 0.
TEST(Vector3Test, AngleIsUnsignedDegrees) {
  struct Case {
    Vector3 from;
    Vector3 to;
    float expected;
  };
  const Case cases[] = {
      {Vector3::right(), Vector3::up(), 90},    {Vector3::right(), Vector3::right(), 0},
      {Vector3::right(), Vector3::left(), 180}, {{2, 0, 0}, {1, 1, 0}, 45},
      {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057296f},   {Vector3::zero(), Vector3::up(), 0},
      {Vector3::zero(), -Vector3::zero(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::angle(c.from, c.to), c.expected, 1e-5f) << c.from << " " << c.to;
  }
}

TEST(Vector3Test, NormalizedIsUnitOrZeroForTinyVectors) {
  EXPECT_PRED_FORMAT3(vectorNear, (Vector3{0, 3, 4}.normalized()), (Vector3{0, 0.6f, 0.8f}), 1e-6f);
  EXPECT_PRED_FORMAT3(vectorNear, (Vector3{0, 0, 2e-5f}.normalized()), Vector3::forward(), 1e-6f);
  EXPECT_EQ((Vector3{1e-6f, -1e-6f, 1e-6f}.normalized()), Vector3::zero());
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

TEST(Vector3Test, LerpClampsT) {
  const Vector3 a{0, 10, -4};
  const Vector3 b{10, 20, 4};
  EXPECT_EQ(Vector3::lerp(a, b, 0.5f), (Vector3{5, 15, 0}));
  EXPECT_EQ(Vector3::lerp(a, b, -2), a);
  EXPECT_EQ(Vector3::lerp(a, b, 2), b);
}

// From (1, 1, 1) to (4, 5, 1) the distance is 5, so a step of 2.5 goes half way, to (2.5, 3, 1). A
// step longer than the distance stops at the target, and starting on the target must not divide by
// zero.
TEST(Vector3Test, MoveTowardsStepsInAStraightLineAndLandsExactly) {
  struct Case {
    Vector3 current;
    Vector3 target;
    float maxDelta;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 10}, 3, {0, 0, 3}},
      {{1, 1, 1}, {4, 5, 1}, 2.5f, {2.5f, 3, 1}},
      {{0, 0, 0}, {0.1f, 0.2f, 0.3f}, 1, {0.1f, 0.2f, 0.3f}},
      {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},
      {{0, 0, 0}, {0, 0, 10}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_PRED_FORMAT3(vectorNear, Vector3::moveTowards(c.current, c.target, c.maxDelta),
                        c.expected, 1e-6f);
  }
  // Within reach it returns the target itself, so equality checks after arrival hold.
  const Vector3 target{0.1f, 0.7f, -0.3f};
  EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, target, 5), target);
}

// The normal need not have unit length: for (1, 2, 3) and (0, 5, 0) the dot product 10 over the
// squared length 25 is 0.4, which removes (0, 2, 0).
TEST(Vector3Test, ProjectOnPlaneRemovesTheNormalPart) {
  EXPECT_PRED_FORMAT3(vectorNear, (Vector3::projectOnPlane({1, 2, 3}, {0, 5, 0})),
                      (Vector3{1, 0, 3}), 1e-6f);
  EXPECT_PRED_FORMAT3(vectorNear, (Vector3::projectOnPlane({1, 1, 0}, {1, 1, 0})), Vector3::zero(),
                      1e-6f);
  EXPECT_PRED_FORMAT3(vectorNear, (Vector3::projectOnPlane({2, 0, 0}, {1, 1, 0})),
                      (Vector3{1, -1, 0}), 1e-6f);
  // A zero normal defines no plane, so the vector comes back unchanged.
  EXPECT_EQ((Vector3::projectOnPlane({1, 2, 3}, Vector3::zero())), (Vector3{1, 2, 3}));
}

TEST(Vector3Test, ToStringPrintsOneDecimalPerComponent) {
  EXPECT_EQ((Vector3{1, 2, 3}.toString()), "(1.0, 2.0, 3.0)");
  EXPECT_EQ((Vector3{-0.5f, 0.25f, -0.01f}.toString()), "(-0.5, 0.2, 0.0)");
  EXPECT_EQ((Vector3{99.96f, -12.34f, 1e6f}.toString()), "(100.0, -12.3, 1000000.0)");
}

// Streaming serves failure messages, where toString's single decimal would hide small differences:
// 0.125 stays 0.125 here.
TEST(Vector3Test, StreamOutputKeepsFullPrecision) {
  std::ostringstream out;
  out << Vector3{0.125f, -2, 3.5f};
  EXPECT_EQ(out.str(), "(0.125, -2, 3.5)");
}

}  // namespace
