/*
 * Loads the JSON templates of a content folder into a map and answers lookups from it. The folder
 * and then each file must resolve to a place inside the content root before it is read, and the
 * first one that fails throws, so a caller gets the whole library or none.
 */
#include "engine/content/internal/TemplateLibrary.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/assets/internal/ContentPath.h"
#include "engine/content/internal/JsonFile.h"

namespace engine {

TemplateLibrary TemplateLibrary::read(const std::filesystem::path& root) {
  TemplateLibrary library;
  std::error_code ec;
  const auto folder = root / "templates";
  // With the error code passed in, a missing folder reads as false instead of throwing, so content
  // without templates gives an empty library.
  if (!std::filesystem::is_directory(folder, ec)) {
    return library;
  }
  const std::vector<std::filesystem::path> realRoot{ContentPath::real(root)};
  if (!ContentPath::inside(folder, realRoot)) {
    throw ContentError({"templates"}, "leads outside the content folder, to " +
                                          ContentPath::real(folder).string());
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().extension() == ".json") {
      files.push_back(e.path());  // what is not a regular file is refused when it is read
    }
  }
  // Directory iteration has no set order; sorting makes the same bad file the first one reported
  // on every run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string shown = "templates/" + f.filename().string();
    if (!ContentPath::inside(f, realRoot)) {
      throw ContentError({shown},
                         "leads outside the content folder, to " + ContentPath::real(f).string());
    }
    nlohmann::json t = JsonFile::read(f, shown);
    if (!t.is_object() || !t.contains("name")) {
      throw ContentError({shown}, "a template holds one object with a \"name\"");
    }
    // The key is the file's stem, not its "name" field: templates/tree.json is found as "tree".
    library.templates_[f.stem().string()] = std::move(t);
  }
  return library;
}

// The pointer leads into the map, so it must not outlive this library.
const nlohmann::json* TemplateLibrary::find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : templates_) {
    out.push_back(name);
  }
  return out;
}

std::string TemplateLibrary::fileOf(const std::string& name) {
  return "templates/" + name + ".json";
}

}  // namespace engine
