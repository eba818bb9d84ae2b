/*
 * Carries out a scene target and prints it; a non-empty name takes precedence over the index in
 * both.
 */
#include "state/SceneTarget.h"

#include <ostream>

#include "engine/scene/World.h"

bool SceneTarget::load(engine::World& world) const {
  return name.empty() ? world.loadScene(index) : world.loadScene(name);
}

std::ostream& operator<<(std::ostream& out, const SceneTarget& target) {
  if (target.name.empty()) {
    return out << "index " << target.index;
  }
  return out << '"' << target.name << '"';
}
