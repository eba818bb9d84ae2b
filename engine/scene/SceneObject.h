#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

// An object in a scene: a name, a tag, a layer, its own active flag, a transform and
// components. Objects are created and destroyed through the World, which owns them.
class SceneObject : public Tracked {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  // Objects made one after another lie side by side, as components do (see Component).
  static void* operator new(std::size_t size);
  static void operator delete(void* place, std::size_t size);

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return active_; }
  // Kept until any object's active flag, parent or destruction changes.
  bool activeInHierarchy() const {
    return activeRead_ == hierarchyChanges_ ? activeInHierarchy_ : readActiveInHierarchy();
  }
  // Activating an object whose behaviours never ran their on-load hook runs it now.
  void setActive(bool active);

  // For read-ahead through a Ref (ComponentType.h): the active flags and the transform's pose.
  void prefetchForUse(int stage) const noexcept {
    if (stage == 0) {
      __builtin_prefetch(&activeRead_);
      transform_.prefetchPose();
    }
  }

  // The world positions of many objects, in their order, into positions (cleared first). Among
  // many objects out of the cache, the transforms a few places ahead are asked for, so that
  // their reads overlap instead of waiting for one at a time.
  static void positionsOf(std::span<SceneObject* const> objects, std::vector<Vector3>& positions);

  bool keptAcrossLoads() const { return kept_; }
  // Slash-separated names from the root, for messages: "Player/CameraPivot".
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args);

  template <class T>
  Ref<T> getComponent() const;
  template <class T>
  std::vector<Ref<T>> getComponents() const;
  // This object first, then its ancestors.
  template <class T>
  Ref<T> getComponentInParent(bool includeInactive = false) const;
  // This object first, then its descendants depth first in child order.
  template <class T>
  Ref<T> getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  using Cloner = Component& (*)(const Component&, SceneObject&);

  template <class T>
  static Component& cloneAs(const Component& from, SceneObject& to);
  Component& attach(std::unique_ptr<Component> component, Cloner cloner);
  void visitTree(bool includeInactive, const auto& visit) const;
  static SceneObject*& constructingOwner();
  bool readActiveInHierarchy() const;
  // Any change that can turn an object's activeInHierarchy() calls this.
  static void hierarchyChanged() { ++hierarchyChanges_; }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool kept_ = false;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Cloner> cloners_;
  std::uint64_t serial_ = 0;  // creation order in the world
  static inline std::uint64_t hierarchyChanges_ = 0;
  mutable std::uint64_t activeRead_ = ~std::uint64_t{0};  // hierarchyChanges_ when last read
  mutable bool activeInHierarchy_ = false;

  friend class Behaviour;
  friend class Component;
  friend class Transform;
};

inline bool Behaviour::liveInHierarchy() const {
  // Every change that can turn alive() or activeInHierarchy() counts as a hierarchy change.
  if (liveRead_ != SceneObject::hierarchyChanges_) {
    liveInHierarchy_ = alive() && object().activeInHierarchy();
    liveRead_ = SceneObject::hierarchyChanges_;
  }
  return liveInHierarchy_;
}

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  SceneObject*& owner = constructingOwner();
  SceneObject* outer = std::exchange(owner, this);
  std::unique_ptr<T> component;
  try {
    component = std::make_unique<T>(std::forward<Args>(args)...);
  } catch (...) {
    owner = outer;
    throw;
  }
  owner = outer;
  ComponentType& type = componentTypeOf<T>();
  type.setSize(sizeof(T));
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    type.setCallbacks(Behaviour::overridden<T>());
  }
  component->type_ = &type;
  Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = &SceneObject::cloneAs<T>;
  }
  return static_cast<T&>(attach(std::move(component), cloner));
}

template <class T>
Component& SceneObject::cloneAs(const Component& from, SceneObject& to) {
  SceneObject*& owner = constructingOwner();
  SceneObject* outer = std::exchange(owner, &to);
  std::unique_ptr<T> copy;
  try {
    copy = std::make_unique<T>(static_cast<const T&>(from));
  } catch (...) {
    owner = outer;
    throw;
  }
  owner = outer;
  return to.attach(std::move(copy), &SceneObject::cloneAs<T>);
}

template <class T>
Ref<T> SceneObject::getComponent() const {
  static_assert(std::is_base_of_v<Component, T>);
  const ComponentType& wanted = componentTypeOf<T>();
  for (const auto& c : components_) {
    if (c->type_->is(wanted, *c, &componentIs<T>)) {
      return Ref<T>(static_cast<T*>(c.get()));
    }
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::getComponents() const {
  static_assert(std::is_base_of_v<Component, T>);
  const ComponentType& wanted = componentTypeOf<T>();
  std::vector<Ref<T>> found;
  for (const auto& c : components_) {
    if (c->type_->is(wanted, *c, &componentIs<T>)) {
      found.emplace_back(static_cast<T*>(c.get()));
    }
  }
  return found;
}

template <class T>
Ref<T> SceneObject::getComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent().tryGet()) {
    const SceneObject& o = t->object();
    if (includeInactive || o.activeInHierarchy()) {
      if (Ref<T> found = o.getComponent<T>()) {
        return found;
      }
    }
  }
  return {};
}

// Depth first, each object before its children, without a call per level.
void SceneObject::visitTree(bool includeInactive, const auto& visit) const {
  std::vector<const SceneObject*> pending{this};
  while (!pending.empty()) {
    const SceneObject& o = *pending.back();
    pending.pop_back();
    if ((!includeInactive && !o.activeInHierarchy()) || !visit(o)) {
      continue;
    }
    const std::vector<Transform*>& children = o.transform_.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back(&(*it)->object());
    }
  }
}

template <class T>
Ref<T> SceneObject::getComponentInChildren(bool includeInactive) const {
  Ref<T> found;
  visitTree(includeInactive, [&](const SceneObject& o) {
    if (!found) {
      found = o.getComponent<T>();
    }
    return !found;
  });
  return found;
}

template <class T>
std::vector<Ref<T>> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> found;
  visitTree(includeInactive, [&](const SceneObject& o) {
    for (Ref<T>& r : o.getComponents<T>()) {
      found.push_back(r);
    }
    return true;
  });
  return found;
}

}  // namespace engine
