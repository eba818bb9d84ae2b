#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// A model: parts, each a built-in shape or a mesh of its own with its colour and its pose
// relative to a node of the object that shows the model. A part on a named node (a bone)
// follows that node as animation moves it; a node that the object lacks leaves the part on the
// object itself. A model read from glTF also has its node tree, which content building turns
// into child objects of the object that shows it.
class Model : public Asset {
 public:
  // How a part is shaded: as a solid, or as the surface of water (see-through at the shore,
  // darker with depth, the sky mirrored in it).
  enum class Material { Standard, Water };

  struct Part {
    PrimitiveType shape = PrimitiveType::Box;
    std::shared_ptr<const Mesh> mesh;  // drawn instead of the shape when set
    std::shared_ptr<const Texture> texture;
    Color color = Color::white();
    Material material = Material::Standard;
    std::string node;  // a path below the object, '/' between names; empty: the object
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };

  // A node of the model's tree, its pose relative to its parent.
  struct Node {
    std::string name;
    int parent = -1;  // an earlier node's index; -1: the object that shows the model
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };

  Model(std::string name, std::vector<Part> parts, std::vector<Node> nodes = {});
  const std::vector<Part>& parts() const { return parts_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  // The node's path below the object: names from the top node down, '/' between them.
  std::string nodePath(std::size_t index) const;

 private:
  std::vector<Part> parts_;
  std::vector<Node> nodes_;
};

}  // namespace engine
