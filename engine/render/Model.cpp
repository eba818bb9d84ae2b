/*
 * Stores a model's parts and node tree, and builds node paths by walking parent indices upwards.
 * The constructor's order check makes that walk end.
 */
#include "engine/render/Model.h"

#include <stdexcept>

namespace engine {

Model::Model(std::string name, std::vector<Part> parts, std::vector<Node> nodes)
    : Asset(std::move(name)), parts_(std::move(parts)), nodes_(std::move(nodes)) {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].parent >= static_cast<int>(i) || nodes_[i].parent < -1) {
      throw std::invalid_argument("model \"" + this->name() +
                                  "\": a node's parent must come before it");
    }
  }
}

std::string Model::nodePath(std::size_t index) const {
  std::string path = nodes_.at(index).name;
  // Goes from leaf to root, so each name is put in front: "knee" under "hip" becomes "/knee", then
  // "hip/knee".
  for (int p = nodes_[index].parent; p >= 0; p = nodes_[static_cast<std::size_t>(p)].parent) {
    path.insert(0, 1, '/');
    path.insert(0, nodes_[static_cast<std::size_t>(p)].name);
  }
  return path;
}

}  // namespace engine
