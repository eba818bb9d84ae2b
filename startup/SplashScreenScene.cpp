/*
 * Registers the splash behaviour and, if the internet check passes in set-up, queues the load of
 * the menu scene.
 */
#include "startup/SplashScreenScene.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "startup/CheckInternetConnectionScript.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<SplashScreenScene>();

}  // namespace

void SplashScreenScene::describe(engine::ComponentTypeBuilder<SplashScreenScene>& t) {
  t.name("SplashScreenScene").operation("LoadNextScene", &SplashScreenScene::LoadNextScene);
}

void SplashScreenScene::setUp() {
  if (CheckInternetConnectionScript::isInternetConnected(world())) {
    // The callback is chosen by text, so this must stay equal to the operation name in describe.
    schedule("LoadNextScene", kSplashSeconds);
  }
}

void SplashScreenScene::LoadNextScene() {
  world().loadScene(Scenes::kAfterSplash);
}
