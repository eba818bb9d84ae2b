#pragma once

#include <concepts>

#include "engine/core/MissingReference.h"
#include "engine/core/Tracked.h"
#include "engine/core/TypeName.h"

namespace engine {

// A reference to an engine thing that knows when its target is gone. Using an empty or dead
// Ref throws MissingReference; `if (ref)` asks without throwing, for the rules that check.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : ptr_(target), id_(target ? target->handleId() : HandleId{}) {}
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : ptr_(other.ptr_), id_(other.id_) {}

  // Inline down to the check; the throw is out of the way, as every use of a Ref comes here.
  T* get() const {
    if (ptr_ == nullptr || !Tracked::isAlive(id_)) [[unlikely]] {
      missing();
    }
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  T* tryGet() const { return ptr_ != nullptr && Tracked::isAlive(id_) ? ptr_ : nullptr; }
  explicit operator bool() const { return tryGet() != nullptr; }
  bool empty() const { return ptr_ == nullptr; }
  // For the engine's read-ahead hints only: asks for the handle's slot that a use will check
  // and gives the target's address, alive or not (null when unset), to ask for its memory.
  // Never to read.
  const T* prefetchHandle() const noexcept {
    Tracked::prefetchHandle(id_);
    return ptr_;
  }
  HandleId handleId() const { return id_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  template <class U>
  friend class Ref;

  [[noreturn]] __attribute__((noinline, cold)) void missing() const {
    if (ptr_ == nullptr) {
      throw MissingReference("no " + typeName<T>() + " is set");
    }
    throw MissingReference("the " + typeName<T>() + " was destroyed");
  }

  T* ptr_ = nullptr;
  HandleId id_;
};

}  // namespace engine
