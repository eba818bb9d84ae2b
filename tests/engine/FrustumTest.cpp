/*
 * Checks the culling of boxes against a camera's view, and the world box that is made from a
 * mesh's own bounds and its model matrix. A box that is wrongly called unseen would make a visible
 * object vanish, so boxes that straddle an edge or hold the camera are tried beside those wholly
 * outside.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/MathAssertions.h"

using engine::Frustum;
using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;
using test::vectorNear;

namespace {

TEST(Frustum, ABoxIsSeenUnlessItLiesWhollyOutsideTheView) {
  // From the origin along +z, 90 degrees each way on a square screen, 1 to 100 m.
  const Frustum view(Matrix4::perspective(90, 1, 1, 100) *
                     Matrix4::view({}, Quaternion::identity()));
  struct Case {
    const char* what;
    Vector3 centre;
    float half;
    bool seen;
  };
  const Case kCases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind", {0, 0, -10}, 0.5f, false},
      {"beyond the far plane", {0, 0, 110}, 0.5f, false},
      {"nearer than the near plane", {0, 0, 0.2f}, 0.1f, false},
      {"off to the right", {20, 0, 10}, 0.5f, false},
      {"off to the left", {-20, 0, 10}, 0.5f, false},
      {"above", {0, 20, 10}, 0.5f, false},
      {"below", {0, -20, 10}, 0.5f, false},
      {"half in at the right edge", {10.4f, 0, 10}, 0.5f, true},
      {"round the camera", {0, 0, 0}, 5.0f, true},
  };
  // At 90 degrees the view is as wide to each side as it is deep. The box at x = 10.4 starts at
  // 9.9, and its far face at z = 10.5 sees out to 10.5, so part of it is inside.
  for (const Case& c : kCases) {
    const Vector3 h{c.half, c.half, c.half};
    EXPECT_EQ(view.intersects({c.centre - h, c.centre + h}), c.seen) << c.what;
  }
}

TEST(Frustum, TheWorldBoxHoldsEveryCornerOfTheTurnedScaledMesh) {
  const Vector3 lo{-1, 0, -0.5f};
  const Vector3 hi{1, 2, 0.5f};
  const Matrix4 model = Matrix4::trs({5, 1, -3}, Quaternion::fromEuler({0, 30, 10}), {2, 1, 3});
  const Frustum::Box box = Frustum::worldBox(lo, hi, model);
  // Each bit of `corner` picks one axis: 5 is binary 101 and gives hi.x, lo.y, hi.z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 p = model.transformPoint(
        {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z});
    // The slack allows for rounding, as the box and the corner may be worked out along different
    // routes.
    EXPECT_GE(p.x, box.min.x - 1e-4f);
    EXPECT_GE(p.y, box.min.y - 1e-4f);
    EXPECT_GE(p.z, box.min.z - 1e-4f);
    EXPECT_LE(p.x, box.max.x + 1e-4f);
    EXPECT_LE(p.y, box.max.y + 1e-4f);
    EXPECT_LE(p.z, box.max.z + 1e-4f);
  }
  // And no more: unturned, it is the corners' box exactly.
  const Frustum::Box plain = Frustum::worldBox(lo, hi, Matrix4::translation({1, 2, 3}));
  // The translation is simply added to each end: -1 + 1, 0 + 2 and -0.5 + 3 give the minimum.
  EXPECT_PRED_FORMAT3(vectorNear, plain.min, (Vector3{0, 2, 2.5f}), 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, plain.max, (Vector3{2, 4, 3.5f}), 1e-5f);
}

}  // namespace
