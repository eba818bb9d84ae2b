#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Identifies a tracked engine thing (object, transform, component) for as long as it lives.
// Index 0 is never used, so a default HandleId names nothing.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(HandleId, HandleId) = default;
};

// Base of everything a Ref can point at. Registers in a slot table with generations, so a
// handle taken before a destruction reports it dead instead of dangling.
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  HandleId handleId() const { return handle_; }
  bool alive() const { return isAlive(handle_); }

  // Inline, as every use of a Ref asks it: one look at the slot's generation.
  static bool isAlive(HandleId id) { return slots_[id.index] == id.generation; }
  // Asks for the memory that isAlive(id) will read (a hint; changes nothing).
  static void prefetchHandle(HandleId id) noexcept { __builtin_prefetch(slots_ + id.index); }
  // Counts every handle ended in the process, so that a holder of many Refs can tell cheaply
  // that none of them can have died since it last looked.
  static std::uint64_t retirements() { return retirements_; }

 private:
  // By slot: the generation of its current occupant, moved on when the occupant goes, so only
  // that occupant's handle matches. Slot 0 starts at 1, so the default handle never matches.
  static std::vector<std::uint32_t>& generations() {
    static std::vector<std::uint32_t> table{1};
    return table;
  }
  // generations().data(), kept as the table grows: a look at a slot reads no guard of the
  // function's static first. Before any handle is made only slot 0 can be asked for.
  static constexpr std::uint32_t kFirstSlot[1] = {1};
  static inline const std::uint32_t* slots_ = kFirstSlot;

  friend class World;
  // Ends the handle early: the storage may live on until the end of the frame, but every Ref
  // to it now reads as destroyed.
  void retire();

  static inline std::uint64_t retirements_ = 0;
  HandleId handle_;
};

}  // namespace engine
