/*
 * Registers the box collider type, exposes its fields to content and turns them into the Shape
 * that the collision world builds.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<BoxCollider>();

}  // namespace

void BoxCollider::describe(ComponentTypeBuilder<BoxCollider>& t) {
  t.name("BoxCollider").field("size", &BoxCollider::size).field("center", &BoxCollider::center);
  // Adds the enabled and isTrigger entries shared by the collider types.
  describeCollider(t);
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.size = size;
  s.center = center;
  return s;
}

}  // namespace engine
