#pragma once

#include <array>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

namespace engine {

// The space a view-projection matrix shows, as six planes facing inward, for leaving out what
// cannot be seen before it is drawn.
class Frustum {
 public:
  // The box a mesh's bounds fill in the world under a model matrix.
  struct Box {
    Vector3 min;
    Vector3 max;
  };
  static Box worldBox(Vector3 boundsMin, Vector3 boundsMax, const Matrix4& model);

  explicit Frustum(const Matrix4& viewProjection);

  // False only when the box lies wholly outside one of the planes: a box near a corner may
  // still count as seen.
  bool intersects(const Box& box) const;

 private:
  struct Plane {
    Vector3 normal;
    float offset;  // a point p is inside when dot(normal, p) + offset >= 0
  };
  std::array<Plane, 6> planes_;
};

}  // namespace engine
