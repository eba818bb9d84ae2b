/*
 * Both accessors go through the collider Ref at each call; the hit stores neither object nor
 * transform.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Ref<SceneObject> RaycastHit::object() const {
  return Ref<SceneObject>(collider->object());
}

Ref<Transform> RaycastHit::transform() const {
  return Ref<Transform>(collider->transform());
}

}  // namespace engine
