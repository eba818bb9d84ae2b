#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under uneven scale its radius follows the largest scale component.
class SphereCollider : public Collider {
 public:
  static void describe(ComponentTypeBuilder<SphereCollider>& t);

  ShapeField<float> radius = 0.5f;  // object space; 0 leaves the sphere out of physics
  ShapeField<Vector3> center;       // object space

 private:
  Shape shape() const override;
};

}  // namespace engine
