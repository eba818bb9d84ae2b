/*
 * Replaces a world's scene with another from the build list. Requests are checked against the list
 * and only noted; endFrame carries out at most one of them, so objects are not torn down while a
 * frame still uses them. start skips that wait and loads at once. Both end in performLoad, which
 * clears the old scene, closes its background loads and builds the new one.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "engine/scene/World.h"

namespace engine {

std::string SceneLoader::activeSceneName() const {
  const BuildList::Entry* e = buildList_.at(activeScene_);
  return e ? e->name : std::string();
}

void SceneLoader::reportUnknown(int buildIndex) {
  world_.log().write("Scene " + std::to_string(buildIndex) + " is not in the build list");
}

void SceneLoader::reportUnknown(std::string_view name) {
  world_.log().write("Scene \"" + std::string(name) + "\" is not in the build list");
}

bool SceneLoader::start(int buildIndex) {
  if (buildList_.at(buildIndex) == nullptr) {
    reportUnknown(buildIndex);
    return false;
  }
  performLoad(buildIndex);
  return true;
}

bool SceneLoader::loadScene(int buildIndex) {
  if (buildList_.at(buildIndex) == nullptr) {
    reportUnknown(buildIndex);
    return false;
  }
  // A later request in the same frame overwrites this one.
  requestedScene_ = buildIndex;
  return true;
}

bool SceneLoader::loadScene(std::string_view name) {
  const std::optional<int> index = buildList_.indexOf(name);
  if (!index) {
    reportUnknown(name);
    return false;
  }
  return loadScene(*index);
}

std::shared_ptr<SceneLoad> SceneLoader::loadSceneInBackground(int buildIndex) {
  auto load = std::make_shared<SceneLoad>(buildIndex);
  if (buildList_.at(buildIndex) == nullptr) {
    reportUnknown(buildIndex);
    // Already done, at progress 0, so a caller that waits for isDone does not wait for ever.
    load->done_ = true;
    return load;
  }
  backgroundLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneLoader::loadSceneInBackground(std::string_view name) {
  const std::optional<int> index = buildList_.indexOf(name);
  if (!index) {
    reportUnknown(name);
    auto load = std::make_shared<SceneLoad>(-1);
    load->done_ = true;
    return load;
  }
  return loadSceneInBackground(*index);
}

bool SceneLoader::endFrame() {
  // Background loads read progress up to 0.9 over a few frames, then wait for permission.
  int activate = -1;
  std::vector<std::shared_ptr<SceneLoad>> stillLoading;
  for (auto& load : std::exchange(backgroundLoads_, {})) {
    // Progress goes 0, 0.3, 0.6, 0.9 over three calls, so activation comes at the fourth at the
    // earliest.
    if (load->progress_ < 0.9f) {
      load->progress_ = std::min(0.9f, load->progress_ + 0.3f);
      stillLoading.push_back(load);
    } else if (load->allow_ && activate < 0) {
      // The first load started wins; the others end with the scene it replaces.
      activate = load->buildIndex_;
      load->progress_ = 1.0f;
      load->done_ = true;
    } else {
      stillLoading.push_back(load);
    }
  }
  backgroundLoads_ = std::move(stillLoading);
  if (activate >= 0) {
    // An activated background load takes precedence over a loadScene of the same frame.
    requestedScene_ = activate;
  }

  if (requestedScene_ < 0) {
    return false;
  }
  // The request is reset before the load runs, so a loadScene made while the new scene builds
  // survives until the next endFrame.
  performLoad(std::exchange(requestedScene_, -1));
  return true;
}

void SceneLoader::performLoad(int buildIndex) {
  for (const auto& o : world_.objects()) {
    if (o->alive() && o->transform().parent().empty() && !o->keptAcrossLoads()) {
      world_.destroyNow(*o);
    }
  }
  // Background loads belong to the scene that started them: they end unfinished.
  for (auto& load : std::exchange(backgroundLoads_, {})) {
    load->done_ = true;
  }
  // Timed callbacks and routines go with their objects.
  world_.compact();

  // Set before building, so the failure message below names the new scene.
  activeScene_ = buildIndex;
  // Kept objects come first, so this count marks where the new scene starts: with 2 kept and 5
  // built before a failure, indexes 2 to 6 are destroyed.
  const std::size_t before = world_.objects().size();
  {
    World::BuildScope building(world_);
    try {
      buildList_.at(buildIndex)->build(world_);
    } catch (const std::exception& e) {
      // Nothing half-built stays: the scene is left empty.
      world_.log().write("Scene \"" + activeSceneName() + "\" failed to build: " + e.what());
      for (std::size_t i = before; i < world_.objects().size(); ++i) {
        world_.destroyNow(*world_.objects()[i]);
      }
      world_.compact();
    }
  }
  world_.loadPending(nullptr);
}

}  // namespace engine
