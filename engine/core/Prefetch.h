#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Asks for every cache line from the byte at first to the byte at last (a hint; it reads
// nothing and may name memory that is gone).
inline void prefetchLines(const void* first, const void* last) noexcept {
  constexpr std::uintptr_t kLine = 64;  // bytes
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(last);
  for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) & ~(kLine - 1); at <= end;
       at += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(at));
  }
}

// The lines of a whole object of type T at p.
template <class T>
void prefetchObject(const T* p) noexcept {
  const auto* bytes = reinterpret_cast<const char*>(p);
  prefetchLines(bytes, bytes + sizeof(T) - 1);
}

}  // namespace engine
