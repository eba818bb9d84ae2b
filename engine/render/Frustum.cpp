#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

Frustum::Box Frustum::worldBox(Vector3 boundsMin, Vector3 boundsMax, const Matrix4& model) {
  // The centre moves with the matrix; the half size grows by the absolute matrix.
  const Vector3 centre = model.transformPoint((boundsMin + boundsMax) * 0.5f);
  const Vector3 half = (boundsMax - boundsMin) * 0.5f;
  Vector3 extent;
  for (int r = 0; r < 3; ++r) {
    const float e = std::abs(model.at(r, 0)) * half.x + std::abs(model.at(r, 1)) * half.y +
                    std::abs(model.at(r, 2)) * half.z;
    (r == 0 ? extent.x : r == 1 ? extent.y : extent.z) = e;
  }
  return {centre - extent, centre + extent};
}

Frustum::Frustum(const Matrix4& m) {
  // Each plane is the last row plus or minus one of the others (clip space: -w <= x <= w ...).
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 n{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1),
                    m.at(3, 2) + sign * m.at(row, 2)};
    const float d = m.at(3, 3) + sign * m.at(row, 3);
    const float length = n.magnitude();
    planes_[static_cast<std::size_t>(i)] =
        length > 0 ? Plane{n / length, d / length} : Plane{n, std::abs(d)};
  }
}

bool Frustum::intersects(const Box& box) const {
  for (const Plane& p : planes_) {
    // The box's corner furthest along the plane's normal.
    const Vector3 far{p.normal.x >= 0 ? box.max.x : box.min.x,
                      p.normal.y >= 0 ? box.max.y : box.min.y,
                      p.normal.z >= 0 ? box.max.z : box.min.z};
    if (Vector3::dot(p.normal, far) + p.offset < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
