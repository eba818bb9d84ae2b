/*
 * Checks that engine::Rect describes the same area whichever corner it starts from, since width
 * and height may be negative, and that equality still compares the raw fields.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Vector2;

namespace {

TEST(RectTest, EdgesAreOrderedForAnySignOfSize) {
  struct Case {
    Rect rect;
    float xMin, yMin, xMax, yMax;
    Vector2 center;
  };
  // With x 40 and width -30 the edges are 10 and 40, the same as x 10 with width 30. Only the
  // stored fields differ.
  const Case cases[] = {
      {{10, 20, 30, 40}, 10, 20, 40, 60, {25, 40}},
      {{40, 60, -30, -40}, 10, 20, 40, 60, {25, 40}},
      {{10, 60, 30, -40}, 10, 20, 40, 60, {25, 40}},
      {{5, 5, 0, 0}, 5, 5, 5, 5, {5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.rect.xMin(), c.xMin) << c.rect;
    EXPECT_FLOAT_EQ(c.rect.yMin(), c.yMin) << c.rect;
    EXPECT_FLOAT_EQ(c.rect.xMax(), c.xMax) << c.rect;
    EXPECT_FLOAT_EQ(c.rect.yMax(), c.yMax) << c.rect;
    EXPECT_EQ(c.rect.center(), c.center) << c.rect;
  }
}

TEST(RectTest, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{10, 20}, true},  {{39.99f, 59.99f}, true}, {{25, 40}, true},      {{40, 30}, false},
      {{20, 60}, false}, {{9.99f, 30}, false},     {{20, 19.99f}, false}, {{40, 60}, false},
  };
  // The same area described from each corner.
  const Rect rects[] = {{10, 20, 30, 40}, {40, 60, -30, -40}, {40, 20, -30, 40}, {10, 60, 30, -40}};
  // Which edges count as inside depends on the ordered edges, not on the starting corner, so x 10
  // is inside and x 40 outside for all four.
  for (const Rect& rect : rects) {
    for (const Case& c : cases) {
      EXPECT_EQ(rect.contains(c.point), c.inside) << rect << " " << c.point;
    }
  }
  // Zero size leaves no point that is at least the minimum and below the maximum.
  EXPECT_FALSE((Rect{5, 5, 0, 0}.contains({5, 5})));
}

TEST(RectTest, EqualityComparesAllFields) {
  EXPECT_EQ((Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
  EXPECT_NE((Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 5}));
  // Same area, different description.
  EXPECT_NE((Rect{0, 0, 10, 10}), (Rect{10, 10, -10, -10}));
}

}  // namespace
