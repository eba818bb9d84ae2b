#include "engine/scene/SceneObject.h"

#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject*& SceneObject::constructingOwner() {
  static SceneObject* owner = nullptr;
  return owner;
}

void SceneObject::setLayer(int layer) {
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent_) {
    if (!t->object().active_) {
      return false;
    }
  }
  return !destroyed_;
}

void SceneObject::setActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  if (active && activeInHierarchy()) {
    world_->objectActivated(*this);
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
  cloners_.push_back(cloner);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    world_->behaviourAdded(*b);
  }
  return c;
}

}  // namespace engine
