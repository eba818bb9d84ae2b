#pragma once

#include <string>

#include "engine/adclients/orvia/OrviaListeners.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The Orvia rewarded adapter of a rewarded group, its own load and show listener. It takes
// its placement id from the ad object once, at set-up, and keeps a loaded flag that only a
// load failure clears: after a show it stays set while the next load runs. The Orvia library
// itself is started by the interstitial adapter.
class OrviaRewardedAdScript : public engine::Behaviour,
                              public engine::ads::orvia::LoadListener,
                              public engine::ads::orvia::ShowListener {
 public:
  static void describe(engine::ComponentTypeBuilder<OrviaRewardedAdScript>& t);

  void setUp() override;

  void LoadRewardedAdOrvia();
  // Shows the loaded placement and loads the next at once; otherwise, in one-click mode,
  // passes the request on to AdMob.
  void ShowRewardedAdOrvia();

  void onAdLoaded(const std::string& placementId) override;
  void onAdFailedToLoad(const std::string& placementId, engine::ads::orvia::LoadError error,
                        const std::string& message) override;
  void onShowFailure(const std::string& placementId, engine::ads::orvia::ShowError error,
                     const std::string& message) override;
  void onShowStart(const std::string& placementId) override;
  void onShowClick(const std::string& placementId) override;
  void onShowComplete(const std::string& placementId,
                      engine::ads::orvia::CompletionState state) override;

 private:
  std::string OrviaRewardedPlacementID;  // copied from the ad object at set-up
  bool isAddLoaded = false;
};
