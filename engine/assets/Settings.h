#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

// Build configuration that content keeps apart from the scenes: named text values, such as the
// store host and the developer name behind the game's links. Read from NAME.settings.json, a
// JSON object whose values are all strings.
class Settings : public Asset {
 public:
  Settings(std::string name, std::map<std::string, std::string, std::less<>> values);

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // Throws std::out_of_range, naming the file's asset and the key, when the key is absent.
  const std::string& text(std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
