/*
 * Registers RenderSettings as a component type during static initialisation and ties seven content
 * names to its members.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<RenderSettings>();

}  // namespace

// A setting added to the class also needs a line here, or it has no name to be set by.
void RenderSettings::describe(ComponentTypeBuilder<RenderSettings>& t) {
  t.name("RenderSettings")
      .field("skyTopColor", &RenderSettings::skyTopColor)
      .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .field("ambientColor", &RenderSettings::ambientColor)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStart", &RenderSettings::fogStart)
      .field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace engine
