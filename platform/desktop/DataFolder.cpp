/*
 * Picks the folder from the environment and creates nothing; a variable that is set but empty
 * counts as absent, so the next choice applies.
 */
#include "platform/desktop/DataFolder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DataFolder::of(const std::string& program) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / program;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / program;
  }
  return std::filesystem::path(program + "-data");
}

}  // namespace platform
