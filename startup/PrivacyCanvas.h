#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The privacy-consent canvas of the menu scene. Consent is recorded ("Privacy" = "true") at
// every set-up and the menus show at once; the canvas opens only from its open button, hiding
// the menu canvases until its done button brings them back.
class PrivacyCanvas : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<PrivacyCanvas>& t);

  void setUp() override;

  void privacyOpenBtn();
  void privacyDoneBtn();
  // Loads scene 2; no control of the game's own uses it.
  void OpenRewardedScene();

  engine::Ref<engine::SceneObject> privacyCanvas;
  std::vector<engine::Ref<engine::SceneObject>> menuCanvases;  // hidden while the canvas is open

 private:
  void showMenus(bool shown);
  // Logs the placeholder line when the ad object is there but the device is offline.
  void noteOffline();
  void checkCanvas() const;
};
