#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a behaviour uses a reference that is empty or whose target was destroyed. The
// engine catches it around each callback and logs one line; the callback runs again next frame.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
