#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The interstitial orchestrator of the ad object. It never talks to a network: a request walks
// an order of networks, drawn at random (or the Amazon order), and shows the first adapter on
// its object or beneath it whose loaded flag is set. With no flag set the request is dropped.
// It also offers the scene two scene changes, one plain and one behind the loading panel.
class AdCallScriptsInterstitialAll : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AdCallScriptsInterstitialAll>& t);

  // Shows at most one interstitial.
  void ShowAllInterstitialAds();
  // Activates the loading panel, then has it load the named scene in the background.
  void OpenNextSceneAsync(const std::string& LevelName);
  // Loads the named scene at the end of this frame, replacing the current one.
  void openNextSceneNormal(const std::string& levelname);

  engine::Ref<engine::SceneObject> loadingBarPanel;  // carries AsyncOperationProgressExample
  std::string CallingCode = "";                      // notes for whoever sets up the scene
  std::string YourNotes;
};
