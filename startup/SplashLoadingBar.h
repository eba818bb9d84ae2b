#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The splash's loading bar: it fills as the splash timer runs toward loading the menu, and is
// full once it has. It draws nothing while no load is on its way (offline, the internet gate's
// notice shows instead), logs nothing and draws nothing from the random generator.
//   {"type": "SplashLoadingBar", "splash": "/SplashScreen", "frame": "loadingBarFrame",
//    "fill": "loadingBarFill", "rect": [0.3, 0.82, 0.4, 0.04]}
class SplashLoadingBar : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<SplashLoadingBar>& t);

  void guiPass() override;
  // From 0 to 1: how far the splash timer has run.
  float progress();

  engine::Ref<engine::SceneObject> splash;  // the object with the splash timer
  std::shared_ptr<const engine::Texture> frame;
  std::shared_ptr<const engine::Texture> fill;
  engine::Rect rect;  // fractions of the screen's width and height

 private:
  float shown_ = 0.0f;  // the timer's last progress, kept once it has run
};
