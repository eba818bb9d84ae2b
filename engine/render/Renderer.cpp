/*
 * Registers the Renderer type and exposes "enabled" through its setter, because the flag itself is
 * private.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Renderer>();

}  // namespace

void Renderer::describe(ComponentTypeBuilder<Renderer>& t) {
  t.name("Renderer").property("enabled", &Renderer::setEnabled);
}

}  // namespace engine
