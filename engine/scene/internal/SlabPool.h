#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Storage for many small things of a few sizes, made and freed one at a time: each size (in
// steps of 16 bytes) takes its places from slabs of its own, in the order asked, and reuses
// freed places. Things of one class made one after another so lie side by side, and a pass
// over them all reads memory in order instead of all over the heap. Addresses are stable;
// slabs are kept for reuse until the pool goes. One thread only, like the rest of a world.
// Sanitizer builds give every thing its own heap allocation, so that misuse is still caught.
class SlabPool {
 public:
  SlabPool() = default;
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  // The pools of all components (and the parts they own many of, such as animation states)
  // and of all scene objects, one each for the process; they outlive every world, static ones
  // too.
  static SlabPool& forComponents();
  static SlabPool& forObjects();

  void* allocate(std::size_t size);
  // size as given to allocate.
  void deallocate(void* place, std::size_t size);

 private:
  static constexpr std::size_t kStep = 16;          // bytes; the alignment of every place
  static constexpr std::size_t kLine = 64;          // bytes; the alignment of every slab
  static constexpr std::size_t kLargest = 4096;     // bytes; larger sizes go to the heap
  static constexpr std::size_t kSlabBytes = 65536;  // bytes of places per slab, at least
  // Slabs are cut from blocks of this many bytes, aligned to it, which the system is asked to
  // back with huge pages: a pass over many objects then needs one TLB entry per block instead
  // of one per 4 KiB page, and its cache misses no page walks on top.
  static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

  struct BlockFree {
    void operator()(void* block) const;
  };
  // A new slab of bytes (at most kBlockBytes), from the newest block or a new one.
  char* newSlab(std::size_t bytes);

  struct FreePlace {
    FreePlace* next;
  };
  struct SizeClass {
    FreePlace* free = nullptr;
    char* next = nullptr;  // the unused rest of its newest slab
    char* end = nullptr;
  };

  std::array<SizeClass, kLargest / kStep + 1> classes_{};
  std::vector<std::unique_ptr<void, BlockFree>> blocks_;
  char* blockNext_ = nullptr;  // the unused rest of the newest block
  char* blockEnd_ = nullptr;
};

}  // namespace engine
