/*
 * Registers the capsule collider type, exposes its fields to content and turns them into a Shape
 * whose axis is a plain number.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<CapsuleCollider>();

}  // namespace

void CapsuleCollider::describe(ComponentTypeBuilder<CapsuleCollider>& t) {
  t.name("CapsuleCollider")
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("center", &CapsuleCollider::center)
      .field("direction", &CapsuleCollider::direction, {"X", "Y", "Z"});
  describeCollider(t);
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  // Relies on Direction keeping the order X, Y, Z: the default Y becomes 1, the y axis in Shape.
  s.axis = static_cast<int>(direction.get());
  return s;
}

}  // namespace engine
