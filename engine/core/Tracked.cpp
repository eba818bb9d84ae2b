#include "engine/core/Tracked.h"

#include <vector>

namespace engine {
namespace {

// One table for the process: the engine runs on one thread, and worlds created by tests one
// after another share it without interfering because generations only grow.
struct Slots {
  std::vector<std::uint32_t> generation{0};
  std::vector<bool> used{true};
  std::vector<std::uint32_t> free;
};

Slots& slots() {
  static Slots table;
  return table;
}

}  // namespace

Tracked::Tracked() {
  Slots& s = slots();
  std::uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.generation.size());
    s.generation.push_back(0);
    s.used.push_back(false);
  }
  s.used[index] = true;
  handle_ = HandleId{index, ++s.generation[index]};
}

Tracked::~Tracked() {
  retire();
}

void Tracked::retire() {
  if (!isAlive(handle_)) {
    return;
  }
  Slots& s = slots();
  s.used[handle_.index] = false;
  ++s.generation[handle_.index];
  s.free.push_back(handle_.index);
}

bool Tracked::isAlive(HandleId id) {
  const Slots& s = slots();
  return id.index != 0 && id.index < s.generation.size() && s.used[id.index] &&
         s.generation[id.index] == id.generation;
}

}  // namespace engine
