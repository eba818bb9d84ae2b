#pragma once

#include <type_traits>

namespace engine {

// A field that reads as its value and calls Tag::edited() on every assignment, so a system can
// tell that nothing it depends on was edited without looking at every component. Assign the
// whole value: a vector's members written one by one (v.x = 1) are not seen.
template <class T, class Tag>
class Watched {
 public:
  using WatchedType = T;

  Watched(T value = T{}) : value_(value) {}  // NOLINT(google-explicit-constructor)
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& other) { return *this = other.value_; }
  Watched& operator=(T value) {
    value_ = value;
    Tag::edited();
    return *this;
  }
  operator T() const { return value_; }  // NOLINT(google-explicit-constructor)
  T get() const { return value_; }

 private:
  T value_;
};

// A vector field, its members readable as those of the vector (v.x).
template <class V, class Tag>
requires std::is_class_v<V>
class Watched<V, Tag> : public V {
 public:
  using WatchedType = V;

  Watched(V value = V{}) : V(value) {}  // NOLINT(google-explicit-constructor)
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& other) { return *this = other.get(); }
  // A template, so that `v = {}` picks the copy above instead of being ambiguous.
  template <class U = V>
  requires std::is_convertible_v<U, V> Watched& operator=(U&& value) {
    static_cast<V&>(*this) = static_cast<V>(value);
    Tag::edited();
    return *this;
  }
  V get() const { return *this; }
};

}  // namespace engine
