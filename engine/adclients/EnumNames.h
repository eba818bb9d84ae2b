#pragma once

#include <cstddef>

namespace engine::ads {

// One value of an ad library's enum with the name the library gives it.
template <class Enum>
struct EnumName {
  Enum value;
  const char* name;
};

// The name that table gives value, or unknown for a value it does not list.
template <class Enum, std::size_t N>
const char* nameOf(Enum value, const EnumName<Enum> (&table)[N], const char* unknown) {
  for (const EnumName<Enum>& entry : table) {
    if (entry.value == value) {
      return entry.name;
    }
  }
  return unknown;
}

}  // namespace engine::ads
