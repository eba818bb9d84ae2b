#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/BuildList.h"

namespace engine {

// The game's content as the program runs it: the scenes by build index, each built from its
// file, and the assets they use.
struct Content {
  BuildList buildList;
  std::shared_ptr<AssetLibrary> assets;
};

// Reads a content folder: build.json, the scene files it lists, templates/ and assets/.
//
//   build.json   {"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}, ...]}
//   a scene      {"objects": [OBJECT, ...]}
//   a template   templates/NAME.json holds one OBJECT
//   OBJECT       {"name": "Player", "tag": "Player", "layer": 0, "active": true,
//                 "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//                 "components": [{"type": "Camera", "fieldOfView": 60}, ...],
//                 "children": [OBJECT, ...]}
//                or {"template": "Arrow", "name": ..., "transform": ..., "active": ...,
//                 "override": {"projectile": {"speed": 40}}, "children": [...]}
//
// Field values: numbers, booleans, strings, [x, y] and [x, y, z] vectors, rotations as Euler
// angles [x, y, z] in degrees, colours [r, g, b(, a)], rectangles [x, y, width, height], enum
// values by name, arrays; an object, transform or component of the same scene by its path from
// the scene's root ("/Player/CameraPivot"; inside a template, from the template's root); an
// object template as {"template": "Blood"}; an asset by name; null for none.
//
// Every scene is built once in a scratch world while loading, so any error shows before play:
// a ContentError names the file, the line where known, the object path, the component and the
// field. Nothing is half-loaded.
class ContentLoader {
 public:
  // `generatedRoots` hold assets made at build time (their assets/ and resources/).
  static Content load(const std::filesystem::path& root,
                      const std::vector<std::filesystem::path>& generatedRoots = {});
};

}  // namespace engine
