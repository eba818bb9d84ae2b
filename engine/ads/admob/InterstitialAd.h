#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/admob/AdMobTypes.h"

namespace engine::ads::admob {

class MobileAds;

// An AdMob interstitial for one ad-unit id, owned by whoever made it; good for one show.
// Events come on the library's worker thread; destroying the ad (or its owner) ends them.
class InterstitialAd {
 public:
  InterstitialAd(MobileAds& ads, std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  AdEvent<>& onAdLoaded() { return state_->loaded; }
  AdEvent<const LoadAdError&>& onAdFailedToLoad() { return state_->failedToLoad; }
  AdEvent<>& onAdOpening() { return state_->opening; }
  AdEvent<>& onAdClosed() { return state_->closed; }
  AdEvent<const AdError&>& onAdFailedToShow() { return state_->failedToShow; }

  void loadAd(const AdRequest& request);
  // Loaded and not shown yet.
  bool isLoaded() const { return state_->isLoaded; }
  // Shows the loaded ad full screen; does nothing when none is loaded.
  void show();
  void destroy();
  const std::string& adUnitId() const { return state_->adUnitId; }

 private:
  struct State {
    std::string adUnitId;
    bool isLoaded = false;
    bool destroyed = false;
    AdEvent<> loaded{"InterstitialAd.OnAdLoaded"};
    AdEvent<const LoadAdError&> failedToLoad{"InterstitialAd.OnAdFailedToLoad"};
    AdEvent<> opening{"InterstitialAd.OnAdOpening"};
    AdEvent<> closed{"InterstitialAd.OnAdClosed"};
    AdEvent<const AdError&> failedToShow{"InterstitialAd.OnAdFailedToShow"};
  };

  MobileAds& ads_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads::admob
