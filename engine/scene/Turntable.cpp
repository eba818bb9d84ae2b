/*
 * Registers a behaviour that turns its object on each step by an angle proportional to the frame's
 * scaled time.
 */
#include "engine/scene/Turntable.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Turntable>();

}  // namespace

void Turntable::describe(ComponentTypeBuilder<Turntable>& t) {
  t.name("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::step() {
  Transform& transform = object().transform();
  // The turn multiplies from the left, so its axis stays the world's; 30 degrees per second over
  // 0.5 s adds 15.
  transform.setRotation(
      Quaternion::angleAxis(degreesPerSecond * world().time().deltaTime(), Vector3::up()) *
      transform.rotation());
}

}  // namespace engine
