#include "engine/assets/internal/ContentPath.h"

namespace engine {

std::optional<std::filesystem::path> ContentPath::confine(const std::string& relative) {
  const std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || p.is_absolute() || *p.begin() == "..") {
    return std::nullopt;
  }
  return p;
}

}  // namespace engine
