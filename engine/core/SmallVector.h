#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// A list of plain values kept inside its owner up to N of them and on the heap beyond: for
// the short lists a component reads every frame, which then come with the component's own
// memory instead of from a place of their own.
template <class T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    size_ = 0;
    heap_.clear();
  }
  void push_back(const T& value) {
    if (heap_.empty()) {
      if (size_ < N) {
        inline_[size_++] = value;
        return;
      }
      heap_.assign(inline_.begin(), inline_.end());
    }
    heap_.push_back(value);
    ++size_;
  }

  T* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
  const T* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }

 private:
  std::array<T, N> inline_{};
  std::vector<T> heap_;  // all of them, once there are more than N
  std::size_t size_ = 0;
};

}  // namespace engine
