/*
 * Keeps named texts and hands them out by reference into the stored map, so a returned text is
 * valid only while the Settings object lives.
 */
#include "engine/assets/Settings.h"

#include <stdexcept>
#include <utility>

namespace engine {

Settings::Settings(std::string name, std::map<std::string, std::string, std::less<>> values)
    : Asset(std::move(name)), values_(std::move(values)) {}

const std::string& Settings::text(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    throw std::out_of_range("the settings \"" + name() + "\" have no \"" + std::string(key) + "\"");
  }
  return it->second;
}

}  // namespace engine
