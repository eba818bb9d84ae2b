#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// The object templates of a content folder: templates/NAME.json holds one object, which
// scenes place by NAME.
class TemplateLibrary {
 public:
  // Reads every templates/*.json, in name order; throws ContentError for a file that is not
  // one object with a "name".
  static TemplateLibrary read(const std::filesystem::path& root);

  // The template's object, or null when no template has that name.
  const nlohmann::json* find(const std::string& name) const;
  std::vector<std::string> names() const;
  // The file a template comes from, as messages show it.
  static std::string fileOf(const std::string& name);

 private:
  std::map<std::string, nlohmann::json> templates_;
};

}  // namespace engine
