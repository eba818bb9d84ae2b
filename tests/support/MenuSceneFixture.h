#pragma once

#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/scene/World.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"

namespace test {

// The real menu scene (build index 1) on a 1280 x 800 screen, in a world driven by hand.
class MenuSceneFixture : public EngineFixture {
 protected:
  void SetUp() override {
    GameState::resetToProgramStart();
    const std::filesystem::path content =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    engine::Content loaded = engine::ContentLoader::load(content, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(loaded.assets);
    world.setBuildList(std::move(loaded.buildList));
    world.screen().setSize(1280, 800);
    ASSERT_TRUE(world.start(1));
    stepFrames(1);
  }
  void TearDown() override { GameState::resetToProgramStart(); }
};

}  // namespace test
