/*
 * Looks up text values by key and words the messages about them. Both the lookup failure and
 * refusal() begin with shownFile(), which falls back to the asset's name when no file was given.
 */
#include "engine/assets/Settings.h"

#include <stdexcept>
#include <utility>

#include "engine/core/QuotedText.h"

namespace engine {

Settings::Settings(std::string name, std::map<std::string, std::string, std::less<>> values,
                   std::string file)
    : Asset(std::move(name)), values_(std::move(values)), file_(std::move(file)) {}

const std::string& Settings::text(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    throw std::out_of_range(shownFile() + " has no " + QuotedText::of(key));
  }
  return it->second;
}

// An absent key does not throw here: the message then ends after the rule, without the "not" part.
std::string Settings::refusal(std::string_view key, std::string_view rule) const {
  const auto it = values_.find(key);
  return shownFile() + ": " + QuotedText::of(key) + " " + std::string(rule) +
         (it != values_.end() ? ", not " + QuotedText::of(it->second) : "");
}

std::string Settings::shownFile() const {
  return file_.empty() ? "the settings \"" + name() + "\"" : file_;
}

}  // namespace engine
