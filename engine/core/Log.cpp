#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Log::write(std::string line) {
  // A line is one line: embedded breaks would split it for every reader of the file.
  std::replace(line.begin(), line.end(), '\n', ' ');
  const std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(line);
  }
  if (keep_) {
    lines_.push_back(std::move(line));
  }
}

bool Log::contains(std::string_view line) const {
  return count(line) > 0;
}

std::size_t Log::count(std::string_view line) const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
