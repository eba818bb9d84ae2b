#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The splash timer of the start scene: online, it moves on to the menu scene 3 s after it
// becomes live; offline it leaves the start scene to the internet gate.
class SplashScreenScene : public engine::Behaviour {
 public:
  // How long the splash shows before the menu loads.
  static constexpr float kSplashSeconds = 3.0f;

  static void describe(engine::ComponentTypeBuilder<SplashScreenScene>& t);

  void setUp() override;

  // Timed callback: loads the menu scene.
  void LoadNextScene();
};
