#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string typeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Namespaces only add noise to log lines; templates keep their full spelling.
  if (name.find('<') == std::string::npos) {
    const std::size_t last = name.rfind("::");
    if (last != std::string::npos) {
      name.erase(0, last + 2);
    }
  }
  return name;
}

}  // namespace engine
