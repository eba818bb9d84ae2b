/*
 * Ties a collider's lifetime to its world's collision scene: constructors add it, the destructor
 * removes it through the kept scene pointer.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/CollisionScene.h"
#include "engine/scene/World.h"

namespace engine {

Collider::Collider() : scene_(&PhysicsWorld::of(world()).scene()) {
  // The derived part is not built yet, so the pure virtual shape() must not be called from here.
  scene_->add(*this);
}

Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      scene_(&PhysicsWorld::of(world()).scene()),
      enabled_(other.enabled_) {
  scene_->add(*this);
}

Collider::~Collider() {
  scene_->remove(*this);
}

}  // namespace engine
