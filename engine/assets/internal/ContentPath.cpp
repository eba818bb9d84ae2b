/*
 * Keeps paths named by content within its folders, first by their text and then by where they lead
 * on disk. confine() works without touching the file system, while inside() and requireInside()
 * compare resolved paths with roots that must already be resolved the same way.
 */
#include "engine/assets/internal/ContentPath.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

std::optional<std::filesystem::path> ContentPath::confine(const std::string& relative) {
  // Normalising moves any ".." that climbs out to the front, so one look at the first part
  // suffices: "a/../b" becomes "b", but "a/../../b" becomes "../b" and is refused.
  const std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || p.is_absolute() || *p.begin() == "..") {
    return std::nullopt;
  }
  return p;
}

std::filesystem::path ContentPath::real(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path r = std::filesystem::weakly_canonical(path, ec);
  // If links cannot be resolved, the path is only made absolute and normal.
  return ec ? std::filesystem::absolute(path, ec).lexically_normal() : r;
}

bool ContentPath::inside(const std::filesystem::path& path,
                         const std::vector<std::filesystem::path>& realRoots) {
  const std::filesystem::path r = real(path);
  return std::any_of(realRoots.begin(), realRoots.end(), [&](const std::filesystem::path& root) {
    // Whole path parts are compared, not characters, so "/game/assets2" is not inside
    // "/game/assets". The root itself counts as inside.
    return std::mismatch(root.begin(), root.end(), r.begin(), r.end()).first == root.end();
  });
}

void ContentPath::requireInside(const std::filesystem::path& path,
                                const std::vector<std::filesystem::path>& realRoots) {
  if (!inside(path, realRoots)) {
    throw std::runtime_error("leads outside the content folder, to " + real(path).string());
  }
}

}  // namespace engine
