#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace engine {

class World;

// The timed callbacks and waiting routines of a world's behaviours, on scaled time. Each holds
// its behaviour by a Ref, so one whose behaviour is gone never runs and is dropped. A call
// scheduled several times runs as many times; the same call scheduled again for the same due
// time, with nothing scheduled for that time in between, joins the entry before it as one more
// run, so that a call scheduled on every pass while time stands still takes no more room.
class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the named operation after delay seconds, then every interval (0: once). An unknown
  // operation or one that takes an argument is logged and not scheduled.
  void schedule(Behaviour& owner, std::string_view operation, float delay, float interval);
  void cancel(const Behaviour& owner, std::string_view operation);
  bool isScheduled(const Behaviour& owner, std::string_view operation) const;
  // Entries of timed callbacks held: runs of the same call due at the same time share one.
  std::size_t callbackEntries() const { return callbacks_.size(); }
  // Seconds of scaled time until the first pending run of the operation; none when none is
  // pending.
  std::optional<double> dueIn(const Behaviour& owner, std::string_view operation) const;
  // Runs the routine to its first wait at once; it resumes from the next frame on.
  void startRoutine(Behaviour& owner, Routine routine);
  void stopRoutines(const Behaviour& owner);

  // The due callbacks, in due order (ties in scheduling order), then the waiting routines.
  // What they schedule or start meanwhile waits for a later frame.
  void runDue();
  // Forgets the callbacks and routines of destroyed behaviours and the stopped routines.
  void dropDestroyed();
  // Ends every routine and forgets every callback.
  void clear();

 private:
  struct Callback {
    Ref<Behaviour> owner;
    std::string operation;
    double interval;         // 0: runs once
    std::uint64_t runs = 1;  // scheduled this many times in a row for the same due time
  };
  using CallbackKey = std::pair<double, std::uint64_t>;  // due time, scheduling order
  struct RoutineEntry {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    double wakeAt;
    std::int64_t notBeforeFrame;
    bool stopped;
  };

  void addCallback(double due, Callback callback);
  void runCallbacks();
  void runRoutines();
  bool resume(RoutineEntry& entry, Behaviour& owner);
  void dropStoppedRoutines();

  World& world_;
  std::map<CallbackKey, Callback> callbacks_;
  std::uint64_t nextCallbackOrder_ = 0;
  // While the due callbacks run, those scheduled before this wait their turn in this frame and
  // take no new runs: what is scheduled meanwhile waits for a later frame.
  std::uint64_t joinableFrom_ = 0;
  std::vector<RoutineEntry> routines_;
  RoutineEntry* running_ = nullptr;
};

}  // namespace engine
