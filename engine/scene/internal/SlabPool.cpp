#include "engine/scene/internal/SlabPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
    c.next = newSlab(places * rounded);
    c.end = c.next + places * rounded;
  }
  void* place = c.next;
  c.next += rounded;
  return place;
}

char* SlabPool::newSlab(std::size_t bytes) {
  if (static_cast<std::size_t>(blockEnd_ - blockNext_) < bytes) {
    void* block = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    blocks_.emplace_back(block);
#if defined(__linux__)
    // Only a hint: without huge pages the block works the same.
    madvise(block, kBlockBytes, MADV_HUGEPAGE);
#endif
    blockNext_ = static_cast<char*>(block);
    blockEnd_ = blockNext_ + kBlockBytes;
  }
  char* slab = blockNext_;
  blockNext_ += bytes;
  return slab;
}

void SlabPool::BlockFree::operator()(void* block) const {
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc): aligned_alloc's pair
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
