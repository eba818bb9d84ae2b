#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

// What a ray cast (or a sweep) reports about the closest collider it met.
struct RaycastHit {
  Vector3 point;          // world space
  Vector3 normal;         // unit surface normal at point, facing the caster
  float distance = 0.0f;  // metres from the origin along the direction
  Ref<Collider> collider;

  // The collider's object and its transform; throw MissingReference when nothing was hit or
  // the collider has been destroyed since.
  Ref<SceneObject> object() const;
  Ref<Transform> transform() const;
};

}  // namespace engine
