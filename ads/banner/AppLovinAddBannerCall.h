#pragma once

#include <string>

#include "engine/adclients/applovin/MaxTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The AppLovin MAX banner adapter. The library owns the banner, addressed by the ad-unit id
// `AppLovinBannerID` of the nearest AddsIdsAll; the adapter hears the library's process-wide
// banner events (subscribed by its first load, for as long as it lives) and reports through
// `isBannerLoadedAppLovin`. A failed load is left to the library's own reloading.
class AppLovinAddBannerCall : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AppLovinAddBannerCall>& t);

  // Subscribes to the banner events, then has the library make and load the banner.
  void LoadAppLovinBanner();
  void ShowAppLovinBanner();
  void HideAppLovinBanner();

  void OnBannerAdLoadedEvent(const std::string& adUnitId,
                             const engine::ads::applovin::AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId,
                             const engine::ads::applovin::ErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId,
                              const engine::ads::applovin::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId,
                                  const engine::ads::applovin::AdInfo& adInfo);

  bool isBannerLoadedAppLovin = false;
  engine::ads::applovin::BannerPosition ApplovinBannerPosition =
      engine::ads::applovin::BannerPosition::TopCenter;

 private:
  bool subscribed_ = false;
};
