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
  // `file` names the file in messages, as the content shows it ("assets/app.settings.json").
  Settings(std::string name, std::map<std::string, std::string, std::less<>> values,
           std::string file = {});

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // Throws std::out_of_range, naming the file and the key, when the key is absent.
  const std::string& text(std::string_view key) const;
  // A message about one value: the file, the key, what is wrong and the value as given (cut
  // when long, its control characters escaped): `assets/app.settings.json: "storeHost" must be
  // a host name, not "a b"`.
  std::string refusal(std::string_view key, std::string_view rule) const;
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  std::string shownFile() const;

  std::map<std::string, std::string, std::less<>> values_;
  std::string file_;
};

}  // namespace engine
