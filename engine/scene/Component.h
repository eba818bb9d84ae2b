#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Tracked.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class CloneMap;
class ComponentType;

// Anything attached to a scene object. The owner is known from construction on, so a
// constructor may already read the world (screen size, time).
class Component : public Tracked {
 public:
  Component();
  // A copy belongs to the object being built (see SceneObject::addComponent).
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  // Components of one class made one after another lie side by side (see SlabPool), so the
  // frame's passes over them read memory in order.
  static void* operator new(std::size_t size);
  static void operator delete(void* place, std::size_t size);

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  const ComponentType& type() const { return *type_; }
  const std::string& typeName() const;

  // Called on a copy made from a template: references into the template's own tree are
  // pointed at the matching parts of the copy.
  void remapReferences(const CloneMap& map);

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_;
  const ComponentType* type_ = nullptr;
  std::uint64_t serial_ = 0;  // the order in which its world's components were added
};

}  // namespace engine
