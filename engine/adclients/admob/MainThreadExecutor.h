#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine::ads::admob {

// Runs actions on the main thread: any thread may post, and the posted actions run at the
// ad libraries' fixed point of the next frame, before that frame's events, in the order posted,
// each guarded under "MainThreadExecutor". An action whose owner is destroyed before then is
// dropped.
class MainThreadExecutor {
 public:
  void post(Behaviour& owner, std::function<void()> action);
  // Main thread: runs what was posted before this call; posts made meanwhile wait a frame.
  void runPosted();
  std::size_t waiting() const;

 private:
  struct Action {
    Ref<Behaviour> owner;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  std::vector<Action> actions_;
};

}  // namespace engine::ads::admob
