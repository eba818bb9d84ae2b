/*
 * Both constructors take the owner from SceneObject::constructingOwner(), so a copy belongs to the
 * object being built, not to its source's owner.
 */
#include "engine/Component.h"

#include "engine/SceneObject.h"

namespace engine {

Component::Component() : owner_(SceneObject::constructingOwner()) {}

Component::Component(const Component& /*other*/)
    : Tracked(), owner_(SceneObject::constructingOwner()) {}

Transform& Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

}  // namespace engine
