/*
 * Runs behaviours' named operations at their due times and resumes their coroutines, both on the
 * world's scaled clock. Callbacks sit in a map sorted by due time and then scheduling order;
 * routines sit in a vector in starting order. Operations and routines may schedule, cancel, start
 * or stop others while a pass is under way, so each pass fixes its work at the start and looks
 * entries up again by key or index. The scheduler owns the coroutine handles and destroys each one
 * once.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/scene/World.h"

namespace engine {

Scheduler::~Scheduler() {
  clear();
}

void Scheduler::clear() {
  for (RoutineEntry& r : routines_) {
    if (r.handle) {
      r.handle.destroy();
    }
  }
  routines_.clear();
  callbacks_.clear();
}

void Scheduler::runDue() {
  runCallbacks();
  runRoutines();
}

void Scheduler::dropDestroyed() {
  std::erase_if(callbacks_, [](const auto& entry) { return !entry.second.owner; });
  dropStoppedRoutines();
}

// ---------------------------------------------------------------- timed callbacks

void Scheduler::schedule(Behaviour& owner, std::string_view operation, float delay,
                         float interval) {
  // Looked up here only to report a bad name at once; the entry keeps the name, and runCallbacks
  // looks it up again.
  const ComponentType::Operation* op = owner.type().findOperation(operation);
  if (op == nullptr) {
    world_.log().write(owner.typeName() + " has no operation " + std::string(operation) +
                       " to schedule");
    return;
  }
  if (!std::holds_alternative<ComponentType::Action>(op->call)) {
    world_.log().write(owner.typeName() + " cannot schedule " + std::string(operation) +
                       ": it takes an argument");
    return;
  }
  // A negative delay counts as 0, so the call is due now.
  const double due = world_.time().timePrecise() + std::max(0.0f, delay);
  addCallback(due, Callback{Ref<Behaviour>(owner), std::string(operation), interval});
}

void Scheduler::addCallback(double due, Callback callback) {
  // Only the last entry due at that time may take the run: joining an earlier one would run
  // this call ahead of what was scheduled for that time in between.
  const auto after =
      callbacks_.upper_bound(CallbackKey{due, std::numeric_limits<std::uint64_t>::max()});
  if (after != callbacks_.begin()) {
    const auto last = std::prev(after);
    Callback& c = last->second;
    // The order check keeps new runs out of entries of the current pass. Without it, an operation
    // with two runs left and due exactly now, which schedules itself with no delay, would refill
    // its own entry each time and the pass would not end.
    if (last->first.first == due && last->first.second >= joinableFrom_ &&
        c.owner.handleId() == callback.owner.handleId() && c.interval == callback.interval &&
        c.operation == callback.operation) {
      c.runs += callback.runs;
      return;
    }
  }
  callbacks_.emplace(CallbackKey{due, nextCallbackOrder_++}, std::move(callback));
}

void Scheduler::cancel(const Behaviour& owner, std::string_view operation) {
  std::erase_if(callbacks_, [&](const auto& entry) {
    const Callback& c = entry.second;
    return c.owner.handleId() == owner.handleId() && c.operation == operation;
  });
}

bool Scheduler::isScheduled(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(callbacks_.begin(), callbacks_.end(), [&](const auto& entry) {
    const Callback& c = entry.second;
    return c.owner.handleId() == owner.handleId() && c.operation == operation;
  });
}

// The result is negative for an entry that is overdue: due at 5.0 and asked at 5.25, it gives
// -0.25.
std::optional<double> Scheduler::dueIn(const Behaviour& owner, std::string_view operation) const {
  // The callbacks are kept in due order: the first match is the soonest.
  for (const auto& [key, c] : callbacks_) {
    if (c.owner.handleId() == owner.handleId() && c.operation == operation) {
      return key.first - world_.time().timePrecise();
    }
  }
  return std::nullopt;
}

void Scheduler::runCallbacks() {
  const double now = world_.time().timePrecise();
  const std::uint64_t scheduledBefore = nextCallbackOrder_;
  joinableFrom_ = scheduledBefore;
  // Keys are collected first because the operations change the map; each key is searched for again
  // before it is used.
  std::vector<CallbackKey> due;
  for (const auto& [key, callback] : callbacks_) {
    if (key.first > now) {
      break;
    }
    if (key.second < scheduledBefore) {
      due.push_back(key);
    }
  }
  for (const CallbackKey& key : due) {
    // One run at a time: a run may cancel the rest or destroy the owner.
    for (auto it = callbacks_.find(key); it != callbacks_.end(); it = callbacks_.find(key)) {
      Behaviour* owner = it->second.owner.tryGet();
      if (owner == nullptr) {
        callbacks_.erase(it);
        break;
      }
      // A copy, since the entry may be erased just below or by the operation itself. It stands for
      // a single run, so a repeat adds back one run and not the whole count.
      Callback c = it->second;
      c.runs = 1;
      if (--it->second.runs == 0) {
        callbacks_.erase(it);
      }
      // A one-time call runs even when its owner is inactive. A repeating one skips the call but
      // is still scheduled again, so it carries on once the owner is active.
      const bool active = c.interval == 0 || owner->object().activeInHierarchy();
      if (active) {
        if (const ComponentType::Operation* op = owner->type().findOperation(c.operation)) {
          if (const auto* action = std::get_if<ComponentType::Action>(&op->call)) {
            world_.guarded(*owner, c.operation, [&] { (*action)(*owner); });
          }
        }
      }
      // The next time counts from the due time, not from now, so late frames cause no drift: due
      // at 2.0 with interval 0.5 and run at 2.1, it is next due at 2.5. If that has also passed,
      // it still waits for a later pass.
      if (c.interval > 0 && c.owner) {
        const double next = key.first + c.interval;  // read before c is moved from
        addCallback(next, std::move(c));
      }
    }
  }
  joinableFrom_ = 0;
}

// ---------------------------------------------------------------- routines

void Scheduler::startRoutine(Behaviour& owner, Routine routine) {
  // From here the scheduler owns the coroutine, and the Routine's destructor has nothing left to
  // destroy.
  Routine::Handle h = routine.release();
  if (!h) {
    return;
  }
  RoutineEntry entry{Ref<Behaviour>(owner), h, 0, world_.time().frameCount() + 1, false};
  // The entry stays local during the first stretch, and is stored only if the routine reached a
  // wait.
  if (resume(entry, owner)) {
    routines_.push_back(entry);
  }
}

void Scheduler::stopRoutines(const Behaviour& owner) {
  for (RoutineEntry& r : routines_) {
    if (r.owner.handleId() == owner.handleId()) {
      // Only marked, because the routine may be the one executing now, and a coroutine may be
      // destroyed only while suspended.
      r.stopped = true;
    }
  }
  // The running entry is a copy outside routines_, so the loop above cannot reach it.
  if (running_ != nullptr && running_->owner.handleId() == owner.handleId()) {
    running_->stopped = true;
  }
}

// Resumes once on behalf of owner, which is alive when called; false when the routine has
// finished, failed or was stopped meanwhile, and so was destroyed.
bool Scheduler::resume(RoutineEntry& entry, Behaviour& owner) {
  // Saved and put back because a routine may start another, which nests a second resume in this
  // one.
  RoutineEntry* outer = std::exchange(running_, &entry);
  entry.handle.resume();
  running_ = outer;
  Routine::promise_type& p = entry.handle.promise();
  // The promise is still readable after the end, as the coroutine suspends there until destroyed.
  // A routine that threw also counts as done below.
  if (p.error) {
    const std::exception_ptr error = std::exchange(p.error, nullptr);
    // The owner may have been destroyed by its routine; its storage lasts until the frame ends.
    world_.guarded(owner, "routine", [&] { std::rethrow_exception(error); });
  }
  if (entry.stopped || entry.handle.done()) {
    entry.handle.destroy();
    return false;
  }
  // Waiting 1.5 seconds at time 10 gives 11.5; a wait of 0 gives the current time, so the next
  // frame's pass resumes it.
  entry.wakeAt = world_.time().timePrecise() + p.waitSeconds;
  return true;
}

void Scheduler::runRoutines() {
  const double now = world_.time().timePrecise();
  const std::int64_t frame = world_.time().frameCount();
  // Routines started during the pass are appended past this count and are not visited. Since
  // appending may move the vector's storage, the loop works on a copy and writes back by index.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry entry = routines_[i];
    Behaviour* owner = entry.owner.tryGet();
    // An inactive owner only holds its routine back; the wake time stays, so a wait that ran out
    // meanwhile ends in the first pass with the owner active.
    if (entry.stopped || owner == nullptr || frame < entry.notBeforeFrame || now < entry.wakeAt ||
        !owner->object().activeInHierarchy()) {
      continue;
    }
    const bool goesOn = resume(entry, *owner);
    routines_[i].wakeAt = entry.wakeAt;
    if (!goesOn) {
      // The null handle keeps dropStoppedRoutines from destroying the coroutine a second time.
      routines_[i].handle = nullptr;  // already destroyed
      routines_[i].stopped = true;
    }
  }
  dropStoppedRoutines();
}

void Scheduler::dropStoppedRoutines() {
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (r.stopped || !r.owner) {
      if (r.handle) {
        r.handle.destroy();
      }
      return true;
    }
    return false;
  });
}

}  // namespace engine
