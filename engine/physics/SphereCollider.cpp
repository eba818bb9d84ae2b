/*
 * Describes a sphere to the collision code in object space.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<SphereCollider>();

}  // namespace

void SphereCollider::describe(ComponentTypeBuilder<SphereCollider>& t) {
  t.name("SphereCollider")
      .field("radius", &SphereCollider::radius)
      .field("center", &SphereCollider::center);
  describeCollider(t);
}

// Scale is applied later, when CollisionScene measures the shape: radius 0.5 under scale (1, 3, 2)
// becomes 1.5 metres.
Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

}  // namespace engine
