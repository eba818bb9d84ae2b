#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A path that a content file names (a scene file in build.json, a terrain's height map),
// relative to a folder of the content and never leaving it.
class ContentPath {
 public:
  // `relative` made normal, or nothing when it is empty, absolute or climbs out through "..".
  static std::optional<std::filesystem::path> confine(const std::string& relative);
};

}  // namespace engine
