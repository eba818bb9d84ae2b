#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule: a cylinder with half-sphere caps, along one of its object's axes. A height below
// twice the radius makes it a sphere. Radius 0 (as a killed animal's collapsed capsule has)
// leaves it out of physics, so no ray meets it.
class CapsuleCollider : public Collider {
 public:
  enum class Direction { X, Y, Z };

  static void describe(ComponentTypeBuilder<CapsuleCollider>& t);

  ShapeField<float> radius = 0.5f;                 // object space
  ShapeField<float> height = 2.0f;                 // tip to tip, object space
  ShapeField<Vector3> center;                      // object space
  ShapeField<Direction> direction = Direction::Y;  // the object axis the capsule lies along

 private:
  Shape shape() const override;
};

}  // namespace engine
