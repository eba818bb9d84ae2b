#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Texture.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Rect.h"
#include "engine/scene/Device.h"
#include "engine/scene/World.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"

namespace test {

// Stands in for the ad object's interstitial orchestrator and counts the shows asked of it.
class CountingOrchestrator : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<CountingOrchestrator>& t) {
    t.name("AdCallScriptsInterstitialAll")
        .operation("ShowAllInterstitialAds", &CountingOrchestrator::ShowAllInterstitialAds);
  }
  void ShowAllInterstitialAds() { ++shows; }
  int shows = 0;
};

inline std::shared_ptr<const engine::Texture> makeImage(const std::string& name, int width = 8,
                                                        int height = 8) {
  return std::make_shared<const engine::Texture>(
      name, width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
}

// A skin whose custom style i draws its buttons with the image "style<i>", so that the draw
// list shows which buttons a screen offers.
inline std::shared_ptr<const engine::GuiSkin> makeSkin(const std::string& name, int styles) {
  std::vector<engine::GuiStyle> custom(static_cast<std::size_t>(styles));
  for (int i = 0; i < styles; ++i) {
    custom[static_cast<std::size_t>(i)].normal.background = makeImage("style" + std::to_string(i));
  }
  return std::make_shared<const engine::GuiSkin>(name, custom);
}

// A skin with the styles of the settings screen, its buttons drawn with the image "button".
inline std::shared_ptr<const engine::GuiSkin> makeSettingsSkin() {
  std::vector<engine::GuiStyle> custom(3);
  custom[0].name = "menuButton";
  custom[0].normal.background = makeImage("button");
  custom[1].name = "settingsPanel";
  custom[1].normal.background = makeImage("settingsPanel");
  custom[2].name = "settingsLabel";
  return std::make_shared<const engine::GuiSkin>("settings", custom);
}

// A world of a 1280 x 800 screen with the generated resources, a build list of four scenes
// (index 2 is the level, built by `buildLevel`) and an ad object kept across loads.
class LevelWorld : public EngineFixture {
 protected:
  static constexpr int kLevelScene = 2;

  void SetUp() override {
    GameState::resetToProgramStart();
    world.screen().setSize(1280, 800);
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  void withGeneratedResources() {
    world.setAssets(std::make_shared<engine::AssetLibrary>(STAGBOW_GENERATED_CONTENT));
  }
  // An ad object, online, that lives across scene loads.
  void withAdObject() {
    engine::SceneObject& holder = spawn("AdCallScriptHolder");
    ads = &holder.addComponent<CountingOrchestrator>();
    world.keepAcrossLoads(holder);
  }
  // Starts the level scene and runs its first frame.
  void startLevel(const std::function<void(engine::World&)>& buildLevel) {
    engine::BuildList list;
    for (int i = 0; i < 4; ++i) {
      list.add("Scene" + std::to_string(i), [i, buildLevel](engine::World& w) {
        w.createObject("Scene" + std::to_string(i));
        if (i == kLevelScene) {
          buildLevel(w);
        }
      });
    }
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(kLevelScene));
    stepFrames(1);
  }

  // A press and release at the centre of a rectangle given in GUI pixels, in one frame.
  void tap(const engine::Rect& r) {
    const float x = r.x + r.width / 2;
    const float y = static_cast<float>(world.screen().height()) - (r.y + r.height / 2);
    world.input().touchDown(0, {x, y});
    world.input().touchUp(0, {x, y});
    stepFrames(1);
  }

  const std::vector<engine::DrawCommand>& draws() {
    return engine::Gui::of(world).drawList().commands();
  }
  std::vector<std::string> textureNames() {
    std::vector<std::string> names;
    for (const engine::DrawCommand& c : draws()) {
      if (c.kind == engine::DrawCommand::Kind::Texture) {
        names.push_back(c.texture->name());
      }
    }
    return names;
  }
  bool drawn(const std::string& texture) {
    for (const std::string& n : textureNames()) {
      if (n == texture) {
        return true;
      }
    }
    return false;
  }
  // The first draw of the texture; fails the test when there is none.
  engine::DrawCommand drawOf(const std::string& texture) {
    for (const engine::DrawCommand& c : draws()) {
      if (c.kind == engine::DrawCommand::Kind::Texture && c.texture->name() == texture) {
        return c;
      }
    }
    ADD_FAILURE() << "\"" << texture << "\" is not drawn";
    return {};
  }

  CountingOrchestrator* ads = nullptr;
};

}  // namespace test
