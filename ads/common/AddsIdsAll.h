#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The identifiers of every network and format, entered on the ad object by each build. It does
// nothing itself: the adapters read it at each use from their own object or an ancestor, and the
// interstitial orchestrator from its own object.
class AddsIdsAll : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AddsIdsAll>& t);

  bool isAmazon = false;  // the Amazon order of interstitial networks
  std::string AdmobInterstitialID;
  std::string AdmobBannerID;
  std::string AdmobRewardedAdID;
  std::string AdmobAdOpen;  // the app-open ad of the interstitial adapter only
  std::string OrviaGameID;
  std::string OrviaInstertialPlacementID;
  std::string OrviaBannerPlacementID;
  std::string OrviaRewardedPlacementID;
  std::string AppLovinSDKKey;
  std::string AppLovinInstertialID = "YOUR_AD_UNIT_ID";
  std::string AppLovinBannerID = "YOUR_BANNER_AD_UNIT_ID";
  std::string AppLovinRewardedID = "YOUR_AD_UNIT_ID";
};
