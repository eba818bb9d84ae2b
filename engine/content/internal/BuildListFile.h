#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// build.json: the scenes of the build by index, each with its name and its scene file.
//   {"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}, ...]}
class BuildListFile {
 public:
  struct Scene {
    std::string name;
    std::string file;  // as build.json names it, inside the content folder
    std::shared_ptr<const nlohmann::json> content;
  };

  // The scenes in build index order, each scene file read. Throws ContentError for a bad
  // entry, a duplicate index or name, a gap in the indices, or a scene file that is outside
  // the content folder or not valid JSON.
  static std::vector<Scene> read(const std::filesystem::path& root);
};

}  // namespace engine
