/*
 * Finds operations by exact name, the first added winning among duplicates, and runs the remappers
 * in the order they were added.
 */
#include "engine/BehaviourType.h"

namespace engine {

const BehaviourType::Operation* BehaviourType::findOperation(std::string_view name) const {
  for (const Operation& op : operations_) {
    if (op.name == name) {
      return &op;
    }
  }
  return nullptr;
}

void BehaviourType::remapReferences(Behaviour& b, const CloneMap& map) const {
  for (const auto& remap : remappers_) {
    remap(b, map);
  }
}

}  // namespace engine
