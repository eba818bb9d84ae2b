#pragma once

#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"

namespace engine {

// Pairs each part of a template (object, transform, component) with its copy, so that
// references inside the template can be pointed at the copy.
class CloneMap {
 public:
  void add(const Tracked& original, Tracked& copy) { map_[key(original.handleId())] = &copy; }

  template <class T>
  void remap(Ref<T>& ref) const {
    auto it = map_.find(key(ref.handleId()));
    if (it != map_.end()) {
      ref = Ref<T>(dynamic_cast<T*>(it->second));
    }
  }

 private:
  static unsigned long long key(HandleId id) {
    return (static_cast<unsigned long long>(id.generation) << 32) | id.index;
  }
  std::unordered_map<unsigned long long, Tracked*> map_;
};

}  // namespace engine
