#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Asks for every cache line from the byte at first to the byte at last (a hint; it reads
// nothing and may name memory that is gone).
inline void prefetchLines(const void* first, const void* last) noexcept {
  constexpr std::uintptr_t kLine = 64;  // bytes
  const auto* end = static_cast<const char*>(last);
  // Stepped on a char pointer (not on an integer cast back) so the compiler keeps its
  // knowledge of where the pointer came from.
  const auto* at = static_cast<const char*>(first);
  at -= reinterpret_cast<std::uintptr_t>(at) & (kLine - 1);
  for (; at <= end; at += kLine) {
    __builtin_prefetch(at);
  }
}

// The lines of a whole object of type T at p.
template <class T>
void prefetchObject(const T* p) noexcept {
  const auto* bytes = reinterpret_cast<const char*>(p);
  prefetchLines(bytes, bytes + sizeof(T) - 1);
}

}  // namespace engine
