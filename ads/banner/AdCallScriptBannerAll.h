#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "startup/StartSceneListener.h"

// The banner orchestrator of the ad object. It never talks to a network: it reads the banner
// adapters' loaded flags, in the fixed order AdMob, AppLovin MAX, Orvia, and asks the first
// loaded one to show its banner. The adapters are looked up on its own object and the active
// objects beneath it at each call; a network without an adapter there counts as not loaded.
//
// Its first show runs 4 s after it becomes live in the start scene, and again 4 s after each
// later load of the start scene (the internet gate tells it); anywhere else it waits to be asked.
class AdCallScriptBannerAll : public engine::Behaviour, public StartSceneListener {
 public:
  static void describe(engine::ComponentTypeBuilder<AdCallScriptBannerAll>& t);

  void setUp() override;
  void startSceneLoadedAgain() override;

  // Shows one banner: the first network whose adapter has its banner loaded; none, nothing.
  void ShowAllBannerAds();
  // Hides the banner of every network whose adapter has its banner loaded.
  void HideAllBannerAds();
  // Loads the scene with build index 3; an entry point for the scene, nothing calls it.
  void OpenrewardedScene();

 private:
  void scheduleFirstShow();
};
