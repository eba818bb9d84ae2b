#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The rewarded orchestrator of a rewarded group, for the scene's buttons. It never talks to a
// network: it hands the request to the first rewarded adapter present on its own object, in
// the order Orvia, AdMob, AppLovin MAX, whether or not that adapter has an ad ready.
class RewardedAdCallScriptAll : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<RewardedAdCallScriptAll>& t);

  void ShowAllRewardedAdsRespectively();
  void OrviaRewardedAddShow();
  void AppLovinRewardedAddShow();
  // Networks the game does not serve: these do nothing.
  void ChartBoostRewardedAddShow();
  void AdColonyRewardedAddShow();

  // Notes for whoever sets up the scene; no behaviour.
  std::string CallingCodeOnOneButton;
  std::string ReadThis =
      "You can Also call Rewarded Add on button Click.Just Call "
      "ShowAllRewardedAdsRespectively(); on you button click ";
  std::string CallingCodeSperately;

  static constexpr const char* kNoAdapter = "No Add Call Implemented. Put your functionality here";
};
