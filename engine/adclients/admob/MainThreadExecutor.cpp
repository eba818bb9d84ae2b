/*
 * Queues actions under a mutex and runs them later in one batch, if their owners still exist.
 */
#include "engine/adclients/admob/MainThreadExecutor.h"

#include <utility>

#include "engine/scene/World.h"

namespace engine::ads::admob {

void MainThreadExecutor::post(Behaviour& owner, std::function<void()> action) {
  const std::lock_guard lock(mutex_);
  actions_.push_back({Ref<Behaviour>(owner), std::move(action)});
}

void MainThreadExecutor::runPosted() {
  std::vector<Action> now;
  {
    const std::lock_guard lock(mutex_);
    // Emptying the queue here lets the actions run unlocked; one that calls post() would otherwise
    // lock mutex_ twice.
    now = std::exchange(actions_, {});
  }
  for (Action& a : now) {
    if (Behaviour* owner = a.owner.tryGet()) {
      owner->world().guarded(*owner, "MainThreadExecutor", a.action);
    }
  }
}

std::size_t MainThreadExecutor::waiting() const {
  const std::lock_guard lock(mutex_);
  return actions_.size();
}

}  // namespace engine::ads::admob
