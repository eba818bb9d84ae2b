/*
 * Each step places the transform either at the world position of stickTo1 or, when disabled, at
 * the local position saved by setUp, which must therefore run first.
 */
#include "combat/stickTo.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<stickTo>();

}  // namespace

void stickTo::describe(engine::ComponentTypeBuilder<stickTo>& t) {
  t.name("stickTo").field("stickTo1", &stickTo::stickTo1).field("disabled", &stickTo::disabled);
}

void stickTo::setUp() {
  resetPosition = transform().localPosition();
}

void stickTo::step() {
  if (disabled) {
    transform().setLocalPosition(resetPosition);
  } else {
    transform().setPosition(stickTo1->position());
  }
}
