#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangles for drawing: vertices with normals and texture coordinates, three indices per
// triangle. A backend uploads a mesh once and knows it by its address while it lives.
class Mesh {
 public:
  struct Vertex {
    Vector3 position;  // metres, in the mesh's own space
    Vector3 normal;    // unit length
    Vector2 uv;        // texture coordinates, (0, 0) the image's top-left corner
  };

  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  // The box around every vertex.
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Vector3 min_;
  Vector3 max_;
};

}  // namespace engine
