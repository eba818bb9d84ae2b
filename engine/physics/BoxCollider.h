#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box aligned with its object's axes. Negative or non-finite sizes leave it out of physics
// (with a log line); a box flat in one axis is still met.
class BoxCollider : public Collider {
 public:
  static void describe(ComponentTypeBuilder<BoxCollider>& t);

  ShapeField<Vector3> size = Vector3::one();  // edge lengths, object space
  ShapeField<Vector3> center;                 // object space

 private:
  Shape shape() const override;
};

}  // namespace engine
