#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace engine {

// Shows a built-in shape on its object, in a colour or with a texture (tinted by the colour),
// or a model of several shapes; the object's transform places it. A model's parts on bones
// follow the bones below the object, or below `rootBone` when it is set: a model drawn beside
// its skeleton (the renderer on one child, the bones under its parent) can then be hidden on
// its own while the skeleton goes on carrying what hangs on it. Content building grows the
// model's node tree below `rootBone` too.
class MeshRenderer : public Renderer {
 public:
  static void describe(ComponentTypeBuilder<MeshRenderer>& t);

  std::shared_ptr<const Model> model;  // when set, drawn instead of the shape
  Color color = Color::white();
  std::shared_ptr<const Texture> texture;
  bool castShadow = true;   // a soft dark disc on the ground below
  Ref<Transform> rootBone;  // where the bone paths start; unset: the renderer's object

  std::string mesh;  // a built-in shape by name: "box", "sphere", ... (see PrimitiveMesh)

  // The shape that `mesh` names; empty when it names none.
  std::optional<PrimitiveType> shape() const { return PrimitiveMesh::byName(mesh); }

 private:
  void checkShown() const;
};

}  // namespace engine
