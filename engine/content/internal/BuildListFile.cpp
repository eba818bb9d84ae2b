/*
 * Turns build.json into a gap-free list of scenes whose files are already parsed. The entries pass
 * one by one through checks of shape, index, name and path, and gather in a map keyed by index, so
 * their order in build.json does not matter. A second pass over the map finds gaps and moves the
 * scenes out. The first fault throws, so a caller gets the whole list or nothing.
 */
#include "engine/content/internal/BuildListFile.h"

#include <cstdint>
#include <map>
#include <set>

#include "engine/assets/ContentError.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/assets/internal/ContentPath.h"
#include "engine/content/internal/JsonFile.h"

namespace engine {

std::vector<BuildListFile::Scene> BuildListFile::read(const std::filesystem::path& root) {
  using nlohmann::json;
  const std::vector<std::filesystem::path> realRoot{ContentPath::real(root)};
  if (!ContentPath::inside(root / "build.json", realRoot)) {
    throw ContentError({"build.json"}, "leads outside the content folder, to " +
                                           ContentPath::real(root / "build.json").string());
  }
  const json build = JsonFile::read(root / "build.json", "build.json");
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    throw ContentError({"build.json"}, "needs a \"scenes\" array");
  }
  std::map<int, Scene> byIndex;
  std::set<std::string> names;
  for (const json& entry : build["scenes"]) {
    ContentError::Where where{"build.json"};
    if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
        !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
        !entry["file"].is_string()) {
      throw ContentError(where, "each scene needs an integer \"index\", a \"name\" and a \"file\"");
    }
    constexpr long long maxIndex = INT32_MAX;
    // A negative index such as -1 passes the integer test above but not this range, and the upper
    // bound is what lets the cast to int below keep the value.
    const std::optional<long long> given = AssetFiles::toWhole(entry["index"], 0, maxIndex);
    if (!given) {
      throw ContentError(where, "the build index " + entry["index"].dump() + " must be " +
                                    AssetFiles::wholeRange(0, maxIndex));
    }
    const int index = static_cast<int>(*given);
    const std::string name = entry["name"].get<std::string>();
    where.objectPath = "scene " + std::to_string(index);
    if (byIndex.count(index)) {
      throw ContentError(where, "duplicate build index " + std::to_string(index));
    }
    if (!names.insert(name).second) {
      throw ContentError(where, "duplicate scene name \"" + name + "\"");
    }
    const std::string file = entry["file"].get<std::string>();
    const std::optional<std::filesystem::path> inside = ContentPath::confine(file);
    if (!inside) {
      throw ContentError(where, "\"" + file + "\" is not a path inside the content folder");
    }
    // Both path tests stand before JsonFile::read, so a scene file outside the folder is refused
    // without being opened.
    if (!ContentPath::inside(root / *inside, realRoot)) {
      throw ContentError(where, "\"" + file + "\" leads outside the content folder, to " +
                                    ContentPath::real(root / *inside).string());
    }
    byIndex[index] = {name, file,
                      std::make_shared<const json>(JsonFile::read(root / *inside, file))};
  }
  std::vector<Scene> scenes;
  for (auto& [index, scene] : byIndex) {
    // The map is walked in ascending order, so the next index must equal the number of scenes
    // already moved. With indices 0, 1 and 3, the third step compares 3 with 2 and reports 2 as
    // missing; a list that starts at 1 reports 0.
    if (index != static_cast<int>(scenes.size())) {
      throw ContentError({"build.json"}, "build index " + std::to_string(scenes.size()) +
                                             " is missing; indices run from 0 without gaps");
    }
    scenes.push_back(std::move(scene));
  }
  return scenes;
}

}  // namespace engine
