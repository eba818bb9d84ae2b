/*
 * Registers MeshRenderer during static initialisation and describes its fields, with checkShown as
 * the check that something drawable is named.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<MeshRenderer>();

}  // namespace

void MeshRenderer::describe(ComponentTypeBuilder<MeshRenderer>& t) {
  // setEnabled is inherited, so the cast turns its address into a pointer to a MeshRenderer
  // member.
  t.name("MeshRenderer")
      .property("enabled", static_cast<void (MeshRenderer::*)(bool)>(&MeshRenderer::setEnabled))
      .field("mesh", &MeshRenderer::mesh)
      .field("model", &MeshRenderer::model)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("castShadow", &MeshRenderer::castShadow)
      .field("rootBone", &MeshRenderer::rootBone)
      .check(&MeshRenderer::checkShown);
}

void MeshRenderer::checkShown() const {
  if (!model && mesh.empty()) {
    throw std::runtime_error("a MeshRenderer needs a \"mesh\" or a \"model\"");
  }
  // A wrong name throws even when a model is set, although the model would be drawn instead.
  if (!mesh.empty() && !shape()) {
    throw std::runtime_error("no mesh \"" + mesh +
                             "\" (box, sphere, capsule, cylinder, cone or plane)");
  }
}

}  // namespace engine
