#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/LevelWorld.h"
#include "state/Scenes.h"

namespace test {

// A 1280 x 800 world whose build holds scenes 0 to 6 ("Scene0" ...), "GameLevels" and
// "Level5Demo", each an object named after it; the scene under test is built by `build` into the
// scene at `index`.
class MenuWorld : public LevelWorld {
 protected:
  static constexpr float kW = 1280.0f;
  static constexpr float kH = 800.0f;
  static constexpr int kGameLevelsIndex = 7;
  static constexpr int kLevel5DemoIndex = 8;

  void startScene(int index, const std::function<void(engine::World&)>& build) {
    engine::BuildList list;
    for (int i = 0; i <= kLevel5DemoIndex; ++i) {
      const std::string name = i == kGameLevelsIndex   ? std::string(Scenes::kGameLevels)
                               : i == kLevel5DemoIndex ? std::string(Scenes::kLevel5Demo)
                                                       : "Scene" + std::to_string(i);
      list.add(name, [i, index, name, build](engine::World& w) {
        w.createObject(name);
        if (i == index) {
          build(w);
        }
      });
    }
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(index));
    stepFrames(1);
  }

  // The scene shown now, by its name in the build.
  std::string sceneName() { return world.activeSceneName(); }
};

}  // namespace test
