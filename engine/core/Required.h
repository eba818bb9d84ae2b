#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MissingReference.h"
#include "engine/core/TypeName.h"

namespace engine {

// An asset that a rule uses but the scene left unset is missing the same way a scene object
// is: the operation ends with the engine's usual log line instead of a null dereference.
template <class T>
const T& required(const std::shared_ptr<const T>& asset, std::string_view field = {}) {
  if (!asset) {
    std::string what = "no " + typeName<T>() + " is set";
    if (!field.empty()) {
      what += " in ";
      what += field;
    }
    throw MissingReference(what);
  }
  return *asset;
}

}  // namespace engine
