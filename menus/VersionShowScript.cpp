/*
 * Composes the label in setUp from the version field that the scene fills in: "1.2" becomes
 * "V1.2". setUp uses the Text component without testing it, relying on the content check to demand
 * one on the same object.
 */
#include "menus/VersionShowScript.h"

#include <stdexcept>

#include "engine/gui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace {

const bool kRegistered = engine::registerComponent<VersionShowScript>();

}  // namespace

void VersionShowScript::describe(engine::ComponentTypeBuilder<VersionShowScript>& t) {
  t.name("VersionShowScript")
      .field("version", &VersionShowScript::version)
      .check(&VersionShowScript::checkContent);
}

void VersionShowScript::setUp() {
  object().getComponent<engine::Text>()->text = "V" + version;
}

void VersionShowScript::checkContent() const {
  if (!object().getComponent<engine::Text>()) {
    throw std::invalid_argument("the version label needs a Text on its own object");
  }
}
