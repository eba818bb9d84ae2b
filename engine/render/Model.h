#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// A model built from the built-in shapes: each part a shape with its colour and its pose
// relative to a node of the object that shows the model. A part on a named node (a bone)
// follows that node as animation moves it; a node that the object lacks leaves the part on the
// object itself.
class Model : public Asset {
 public:
  struct Part {
    PrimitiveType shape = PrimitiveType::Box;
    Color color = Color::white();
    std::string node;  // a path below the object, '/' between names; empty: the object
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };

  Model(std::string name, std::vector<Part> parts);
  const std::vector<Part>& parts() const { return parts_; }

 private:
  std::vector<Part> parts_;
};

}  // namespace engine
