#pragma once

#include <functional>
#include <memory>

#include "engine/math/Matrix4.h"
#include "engine/render/Mesh.h"

namespace engine {

// The surface of a body of water for drawing: the unit plane (x and z from -0.5 to 0.5) under
// a model matrix, split into a grid of about a metre, in world space. Each vertex's uv.x holds
// how deep the water stands over the ground there (negative where the ground rises above it),
// so a shader can fade the shore and darken the deep without reading the depth buffer.
class WaterMesh {
 public:
  static constexpr int kMaxCellsPerSide = 160;

  // groundHeight gives the world height of the ground under a world x, z; empty: no ground,
  // deep everywhere.
  static std::shared_ptr<const Mesh> build(const Matrix4& model,
                                           const std::function<float(float, float)>& groundHeight);
  static constexpr float kNoGroundDepth = 50.0f;
};

}  // namespace engine
