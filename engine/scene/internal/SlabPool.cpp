#include "engine/scene/internal/SlabPool.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

SlabPool& SlabPool::forComponents() {
  static auto* const pool = new SlabPool();  // never deleted: a static world may outlive it
  return *pool;
}

SlabPool& SlabPool::forObjects() {
  static auto* const pool = new SlabPool();
  return *pool;
}

void* SlabPool::allocate(std::size_t size) {
  const std::size_t rounded = std::max(kStep, (size + kStep - 1) / kStep * kStep);
  if (!kPooled || rounded > kLargest) {
    return ::operator new(size);
  }
  SizeClass& c = classes_[rounded / kStep];
  if (c.free != nullptr) {
    FreePlace* place = c.free;
    c.free = place->next;
    return place;
  }
  if (c.next == c.end) {
    const std::size_t places = std::max<std::size_t>(16, kSlabBytes / rounded);
    // new[] of bytes is aligned for any fundamental type, so to 16 here.
    slabs_.push_back(std::make_unique<std::byte[]>(places * rounded));
    c.next = reinterpret_cast<char*>(slabs_.back().get());
    c.end = c.next + places * rounded;
  }
  void* place = c.next;
  c.next += rounded;
  return place;
}

void SlabPool::deallocate(void* place, std::size_t size) {
  const std::size_t rounded = std::max(kStep, (size + kStep - 1) / kStep * kStep);
  if (!kPooled || rounded > kLargest) {
    ::operator delete(place);
    return;
  }
  SizeClass& c = classes_[rounded / kStep];
  auto* freed = static_cast<FreePlace*>(place);
  freed->next = c.free;
  c.free = freed;
}

}  // namespace engine
