#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Component types by name, for content. Each class registers itself from its own source
// file with `const bool registered = engine::registerComponent<T>();`; the engine and game
// libraries are linked whole, so every registration runs before main.
class ComponentRegistry {
 public:
  static ComponentRegistry& global();

  // Returns false (and keeps the first) when the name is taken by another class.
  bool add(ComponentType& type);
  const ComponentType* find(std::string_view name) const;
  const std::map<std::string, ComponentType*, std::less<>>& all() const { return types_; }

 private:
  std::map<std::string, ComponentType*, std::less<>> types_;
};

template <class T>
bool registerComponent() {
  ComponentType& type = componentTypeOf<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    type.setFactory([](SceneObject& o) -> Component& { return o.addComponent<T>(); });
  }
  return ComponentRegistry::global().add(type);
}

}  // namespace engine
