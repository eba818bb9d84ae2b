/*
 * Keeps one process-wide table from name to component type.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::global() {
  // Built on the first call, so static initialisers of other source files can register in whatever
  // order they run.
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::add(ComponentType& type) {
  return types_.emplace(type.name(), &type).second;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

}  // namespace engine
