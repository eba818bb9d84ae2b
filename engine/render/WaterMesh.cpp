/*
 * Lays a flat grid over the plane's transformed corners and stores the water depth at each vertex.
 * Only three corners are transformed and the rest is interpolated from them, so the model matrix
 * has to be affine. Normal and triangle order both follow from the same two edges.
 */
#include "engine/render/WaterMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

std::shared_ptr<const Mesh> WaterMesh::build(
    const Matrix4& model, const std::function<float(float, float)>& groundHeight) {
  const Vector3 corner = model.transformPoint({-0.5f, 0, -0.5f});
  const Vector3 alongX = model.transformPoint({0.5f, 0, -0.5f}) - corner;
  const Vector3 alongZ = model.transformPoint({-0.5f, 0, 0.5f}) - corner;
  auto cellsFor = [](float metres) {
    // A 12.3 m side gets 13 cells; a 400 m side stops at 160 cells of 2.5 m. A side of no length
    // still gets one, so the divisions below never meet zero.
    return std::clamp(static_cast<int>(std::ceil(metres)), 1, kMaxCellsPerSide);
  };
  const int nx = cellsFor(alongX.magnitude());
  const int nz = cellsFor(alongZ.magnitude());
  // Taken in the same order as the triangles wind, so a mirroring matrix flips both together.
  const Vector3 up = Vector3::cross(alongZ, alongX).normalized();
  std::vector<Mesh::Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(nx + 1) * static_cast<std::size_t>(nz + 1));
  for (int z = 0; z <= nz; ++z) {
    for (int x = 0; x <= nx; ++x) {
      const Vector3 p = corner + alongX * (static_cast<float>(x) / static_cast<float>(nx)) +
                        alongZ * (static_cast<float>(z) / static_cast<float>(nz));
      // Water at 2 over ground at 0.5 stores 1.5; over ground at 3 it stores -1.
      const float depth = groundHeight ? p.y - groundHeight(p.x, p.z) : kNoGroundDepth;
      vertices.push_back({p, up, {depth, 0.0f}});
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz) * 6);
  for (int z = 0; z < nz; ++z) {
    for (int x = 0; x < nx; ++x) {
      const auto a = static_cast<std::uint32_t>(z * (nx + 1) + x);
      const auto b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(nx + 1);
      const auto d = c + 1;
      indices.insert(indices.end(), {a, c, d, a, d, b});
    }
  }
  return std::make_shared<const Mesh>("water", std::move(vertices), std::move(indices));
}

}  // namespace engine
