/*
 * Stores scenes in a vector whose positions are the build indices; entries are only appended, so
 * an index once given keeps its meaning.
 */
#include "engine/scene/BuildList.h"

namespace engine {

int BuildList::add(std::string name, Builder build) {
  entries_.push_back({std::move(name), std::move(build)});
  return size() - 1;
}

// The pointer reaches into the vector, so a later add may leave it dangling.
const BuildList::Entry* BuildList::at(int index) const {
  return index >= 0 && index < size() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

std::optional<int> BuildList::indexOf(std::string_view name) const {
  for (int i = 0; i < size(); ++i) {
    if (entries_[static_cast<std::size_t>(i)].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace engine
