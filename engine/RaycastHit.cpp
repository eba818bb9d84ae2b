/*
 * Both accessors go through the hit's collider, so they need a hit whose collider is set.
 */
#include "engine/RaycastHit.h"

#include "engine/Collider.h"
#include "engine/SceneObject.h"

namespace engine {

Ref<SceneObject> RaycastHit::object() const {
  return Ref<SceneObject>(collider->object());
}

Ref<Transform> RaycastHit::transform() const {
  return Ref<Transform>(collider->transform());
}

}  // namespace engine
