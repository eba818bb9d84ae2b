#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable class name for log lines: "Transform", not "N6engine9TransformE".
std::string typeName(const std::type_info& type);

template <class T>
std::string typeName() {
  return typeName(typeid(T));
}

}  // namespace engine
