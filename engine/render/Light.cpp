/*
 * Registers Light as a component during static initialisation, and lists its colour and intensity
 * under text names.
 */
#include "engine/render/Light.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Light>();

}  // namespace

void Light::describe(ComponentTypeBuilder<Light>& t) {
  t.name("Light").field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace engine
