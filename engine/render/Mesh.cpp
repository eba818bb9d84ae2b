/*
 * Takes over the name, vertices and indices, checks the indices, then works out the bounding box
 * once, so the getters only hand back stored values.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  if (indices_.size() % 3 != 0) {
    throw std::invalid_argument("mesh \"" + name_ + "\": the index count is not a multiple of 3");
  }
  for (std::uint32_t i : indices_) {
    if (i >= vertices_.size()) {
      throw std::invalid_argument("mesh \"" + name_ + "\": an index is past the last vertex");
    }
  }
  // The box starts at a real vertex, so x values 2 and 5 give 2 to 5; front() needs a non-empty
  // vector.
  if (!vertices_.empty()) {
    min_ = max_ = vertices_.front().position;
  }
  for (const Vertex& v : vertices_) {
    min_ = {std::min(min_.x, v.position.x), std::min(min_.y, v.position.y),
            std::min(min_.z, v.position.z)};
    max_ = {std::max(max_.x, v.position.x), std::max(max_.y, v.position.y),
            std::max(max_.z, v.position.z)};
  }
}

}  // namespace engine
