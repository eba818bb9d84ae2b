#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A path that a content file names (a scene file in build.json, a terrain's height map),
// relative to a folder of the content and never leaving it.
class ContentPath {
 public:
  // `relative` made normal, or nothing when it is empty, absolute or climbs out through "..".
  static std::optional<std::filesystem::path> confine(const std::string& relative);

  // The path with every symbolic link resolved (as far as it exists).
  static std::filesystem::path real(const std::filesystem::path& path);
  // Whether `path`, its links resolved, lies inside one of `realRoots` (each a real() path): a
  // link in the content that leads out of it is not content.
  static bool inside(const std::filesystem::path& path,
                     const std::vector<std::filesystem::path>& realRoots);
  // Throws std::runtime_error when `path` does not lie inside one of `realRoots`.
  static void requireInside(const std::filesystem::path& path,
                            const std::vector<std::filesystem::path>& realRoots);
};

}  // namespace engine
