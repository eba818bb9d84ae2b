/*
 * Implements how an object reports changes to its world and caches whether it is active. Tag
 * changes, activations and new components are passed on to the world, which also numbers objects
 * and components from one shared counter. The cached active state carries the value of a static
 * change counter, so one change anywhere makes every object read its state anew.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Prefetch.h"
#include "engine/scene/World.h"
#include "engine/scene/internal/SlabPool.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this), serial_(world.serials_++) {}

SceneObject::~SceneObject() = default;

void* SceneObject::operator new(std::size_t size) {
  return SlabPool::forObjects().allocate(size);
}

void SceneObject::operator delete(void* place, std::size_t size) {
  SlabPool::forObjects().deallocate(place, size);
}

// addComponent and cloneAs set this around a component's construction and put the outer value
// back, also on a throw, so constructions may nest.
SceneObject*& SceneObject::constructingOwner() {
  static SceneObject* owner = nullptr;
  return owner;
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) {
    return;
  }
  std::string old = std::exchange(tag_, std::move(tag));
  world_->tagChanged(*this, old);
}

void SceneObject::setLayer(int layer) {
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool SceneObject::readActiveInHierarchy() const {
  bool active = !destroyed_;
  for (const Transform* t = &transform_; active && t != nullptr; t = t->parent_) {
    active = t->object().active_;
  }
  activeInHierarchy_ = active;
  activeRead_ = hierarchyChanges_;
  return active;
}

void SceneObject::setActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  // Must come before activeInHierarchy() below, which could otherwise return the answer cached
  // while the object was inactive.
  hierarchyChanged();
  if (active && activeInHierarchy()) {
    world_->objectActivated(*this);
  }
}

void SceneObject::positionsOf(std::span<SceneObject* const> objects,
                              std::vector<Vector3>& positions) {
  constexpr std::size_t kReadAhead = 16;  // objects
  positions.clear();
  positions.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // With 20 objects, steps 0 to 3 ask for objects 16 to 19; the first 16 are read without a
    // hint.
    if (i + kReadAhead < objects.size()) {
      prefetchObject(&objects[i + kReadAhead]->transform());
    }
    positions.push_back(objects[i]->transform().position());
  }
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent_; t != nullptr; t = t->parent_) {
    p.insert(0, "/").insert(0, t->object().name());
  }
  return p;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, Cloner cloner) {
  Component& c = *component;
  components_.push_back(std::move(component));
  // Kept at the same index as its component; null for a type that cannot be copied.
  cloners_.push_back(cloner);
  c.serial_ = world_->serials_++;
  world_->componentAdded(c);
  return c;
}

}  // namespace engine
