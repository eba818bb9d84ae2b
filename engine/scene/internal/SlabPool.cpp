#include "engine/scene/internal/SlabPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

namespace {

// A block of bytes aligned to its size, zeroed as slabs always were. On Linux it is mapped
// afresh and the kernel asked for huge pages before any page is touched; this is only a hint,
// without huge pages the block works the same.
void* makeBlock(std::size_t bytes) {
#if defined(__linux__)
  const std::size_t span = 2 * bytes;  // an aligned block fits; the rest goes back at once
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  // The cuts are made on a char pointer rather than on an integer cast back to a pointer.
  auto* const base = static_cast<char*>(mapped);
  const std::size_t lead = (0 - reinterpret_cast<std::uintptr_t>(mapped)) & (bytes - 1);
  char* const block = base + lead;
  if (lead > 0) {
    munmap(base, lead);
  }
  if (const std::size_t tail = span - lead - bytes; tail > 0) {
    munmap(block + bytes, tail);
  }
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;  // anonymous pages read as zero
#else
  void* block = std::aligned_alloc(bytes, bytes);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return std::memset(block, 0, bytes);
#endif
}

}  // namespace

char* SlabPool::newSlab(std::size_t bytes) {
  // Every slab starts on a cache line, so things of a multiple of 64 bytes (animation states)
  // each fill whole lines of their own instead of straddling two.
  const std::size_t taken = (bytes + kLine - 1) / kLine * kLine;
  if (static_cast<std::size_t>(blockEnd_ - blockNext_) < taken) {
    blocks_.emplace_back(makeBlock(kBlockBytes));
    blockNext_ = static_cast<char*>(blocks_.back().get());
    blockEnd_ = blockNext_ + kBlockBytes;
  }
  char* slab = blockNext_;
  blockNext_ += taken;
  return slab;
}

void SlabPool::BlockFree::operator()(void* block) const {
#if defined(__linux__)
  munmap(block, kBlockBytes);
#else
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc): aligned_alloc's pair
#endif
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
