/*
 * Ties each component to the object being built and to pooled storage, and forwards other requests
 * to its owner or type. Both constructors read SceneObject::constructingOwner(), so that must be
 * set beforehand. A default-constructed component has a null type_ until it is assigned, and
 * typeName and remapReferences dereference it.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/internal/SlabPool.h"

namespace engine {

void* Component::operator new(std::size_t size) {
  return SlabPool::forComponents().allocate(size);
}

void Component::operator delete(void* place, std::size_t size) {
  SlabPool::forComponents().deallocate(place, size);
}

Component::Component() : owner_(SceneObject::constructingOwner()) {}

// serial_ is not copied: the copy starts again at 0.
Component::Component(const Component& other)
    : Tracked(), owner_(SceneObject::constructingOwner()), type_(other.type_) {}

Transform& Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

const std::string& Component::typeName() const {
  return type_->name();
}

void Component::remapReferences(const CloneMap& map) {
  type_->remapReferences(*this, map);
}

}  // namespace engine
