#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine::ads {

// One event of an ad library. A handler is heard for as long as the behaviour that subscribed
// it lives: a destroyed owner is never called, and its handlers are dropped. Each call is
// guarded like a behaviour callback (a throw is logged under the event's name and goes no
// further). Handlers subscribed while the event is raised hear the next raise.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  explicit AdEvent(std::string name) : name_(std::move(name)) {}

  void subscribe(Behaviour& owner, Handler handler) {
    handlers_.push_back({Ref<Behaviour>(owner), std::move(handler)});
  }
  // Handlers whose owner still lives.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Entry& e : handlers_) {
      n += e.owner ? 1 : 0;
    }
    return n;
  }

  void raise(const Args&... args) {
    std::erase_if(handlers_, [](const Entry& e) { return !e.owner; });
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Copied: a handler may subscribe more and move the list.
      Entry entry = handlers_[i];
      if (Behaviour* owner = entry.owner.tryGet()) {
        owner->world().guarded(*owner, name_, [&] { entry.handler(args...); });
      }
    }
  }

 private:
  struct Entry {
    Ref<Behaviour> owner;
    Handler handler;
  };
  std::string name_;
  std::vector<Entry> handlers_;
};

}  // namespace engine::ads
