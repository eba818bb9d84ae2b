#pragma once

#include <string>

#include "engine/adclients/orvia/OrviaListeners.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The Orvia interstitial adapter of the ad object, which also starts the Orvia library; it is
// the library's listener for the start-up, the loads and the shows. A failed load is asked for
// again at once: the library answers a frame or more later, so the chain is one request per
// round trip.
class OrviaAddInstertialCall : public engine::Behaviour,
                               public engine::ads::orvia::InitializationListener,
                               public engine::ads::orvia::LoadListener,
                               public engine::ads::orvia::ShowListener {
 public:
  static void describe(engine::ComponentTypeBuilder<OrviaAddInstertialCall>& t);

  // Online: starts the library with the game id, in test mode with the test ads; offline: the
  // offline notice.
  void setUp() override;

  void LoadOrviaInstersialAd();
  // Shows the placement, then loads the next at once.
  void ShowInstersialOrviaAd();

  void onInitializationComplete() override;
  void onInitializationFailed(engine::ads::orvia::InitializationError error,
                              const std::string& message) override;
  void onAdLoaded(const std::string& placementId) override;
  void onAdFailedToLoad(const std::string& placementId, engine::ads::orvia::LoadError error,
                        const std::string& message) override;
  void onShowFailure(const std::string& placementId, engine::ads::orvia::ShowError error,
                     const std::string& message) override;
  void onShowStart(const std::string& placementId) override;
  void onShowClick(const std::string& placementId) override;
  void onShowComplete(const std::string& placementId,
                      engine::ads::orvia::CompletionState state) override;

  bool isOrviaAddloaded = false;
};
