#include "engine/core/Tracked.h"

#include <vector>

namespace engine {
namespace {

// One table for the process: the engine runs on one thread, and worlds created by tests one
// after another share it without interfering because generations only grow.
std::vector<std::uint32_t>& freeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

}  // namespace

Tracked::Tracked() {
  std::vector<std::uint32_t>& generation = generations();
  std::vector<std::uint32_t>& free = freeSlots();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(generation.size());
    generation.push_back(0);
    slots_ = generation.data();
  }
  handle_ = HandleId{index, ++generation[index]};
}

Tracked::~Tracked() {
  retire();
}

void Tracked::retire() {
  if (!isAlive(handle_)) {
    return;
  }
  ++generations()[handle_.index];
  ++retirements_;
  freeSlots().push_back(handle_.index);
}

}  // namespace engine
