#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "state/GameControllerState.h"
#include "state/ScreenSizeAtStart.h"

// The stage controller: the aiming mark at the centre of the view and the scope. "Fire1"
// turns the scope on (the view glides toward 10 degrees under a full-screen overlay, the
// archer turns slowly), "Fire2" turns it off (back toward 60 degrees, fast turning). It also
// switches the fire control on at level start.
class GameController : public engine::Behaviour,
                       public ScreenSizeAtStart,
                       public GameControllerState {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  GameController();

  static void describe(engine::ComponentTypeBuilder<GameController>& t);

  void setUp() override;
  void step() override;
  void guiPass() override;
  void loadResources();

  Image targetPointer;  // the aiming mark, resource "targetPointer_new"
  std::shared_ptr<const engine::GuiSkin> guiSkin;
  Image texPause;
  Image texResume;
  Image texRestart;
  Image texMenu;
  Image texBG;
  Image pausetex;
  Image gameOver;
  Image clockBG;
  Image clockFG;
  Image levelClearTex;
  Image comingsoon;
  Image snipper;  // the scope overlay
  Image texSnipper;
  float currentHealth = 0.0f;
  std::int32_t btnHealthX = 0;  // pixels
  std::int32_t btnHealthY = 0;
  std::int32_t btnHealthWidth = 0;
  std::int32_t btnHealthHeight = 0;
  std::int32_t timeReload = 0;  // seconds since start before which the scope inputs do nothing
  bool isDeathAds = true;
  engine::Ref<engine::SceneObject> joystick;
  engine::Ref<engine::SceneObject> touchpad;
  engine::Ref<engine::SceneObject> fireButton;  // switched on at set-up
  engine::Ref<engine::SceneObject> level;
  engine::Ref<engine::SceneObject> zoomIn;   // the scope-on control
  engine::Ref<engine::SceneObject> zoomOut;  // the scope-off control
  std::int32_t bestScore = 0;
};
