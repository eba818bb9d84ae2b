#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoad.h"

namespace engine {

class World;

// Which scene of the build list a world shows, and the loads that replace it: at once (the
// program's start), at the end of the frame that asked, or in the background.
class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void setBuildList(BuildList list) { buildList_ = std::move(list); }
  const BuildList& buildList() const { return buildList_; }
  bool start(int buildIndex);
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneInBackground(int buildIndex);
  std::shared_ptr<SceneLoad> loadSceneInBackground(std::string_view name);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;

  // At the end of a frame: background loads move on, and the last load requested (or a
  // background load allowed to finish) replaces the scene. True when the scene was replaced.
  bool endFrame();

 private:
  // Destroys every root object not kept across loads, then builds the scene and runs its
  // on-load hooks. A scene that fails to build is logged and left empty.
  void performLoad(int buildIndex);
  void reportUnknown(int buildIndex);
  void reportUnknown(std::string_view name);

  World& world_;
  BuildList buildList_;
  int activeScene_ = -1;
  int requestedScene_ = -1;
  std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;
};

}  // namespace engine
