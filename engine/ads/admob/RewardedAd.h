#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/admob/AdMobTypes.h"

namespace engine::ads::admob {

class MobileAds;

// An AdMob rewarded ad for one ad-unit id, owned by whoever made it; good for one show. The
// reward is earned when the ad runs to its end, before it closes. Events come on the
// library's worker thread; destroying the ad (or its owner) ends them.
class RewardedAd {
 public:
  RewardedAd(MobileAds& ads, std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  AdEvent<>& onAdLoaded() { return state_->loaded; }
  AdEvent<const LoadAdError&>& onAdFailedToLoad() { return state_->failedToLoad; }
  AdEvent<>& onAdOpening() { return state_->opening; }
  AdEvent<const AdError&>& onAdFailedToShow() { return state_->failedToShow; }
  AdEvent<const Reward&>& onUserEarnedReward() { return state_->earned; }
  AdEvent<>& onAdClosed() { return state_->closed; }

  void loadAd(const AdRequest& request);
  bool isLoaded() const { return state_->isLoaded; }
  // Shows the loaded ad full screen; does nothing when none is loaded.
  void show();
  void destroy();
  const std::string& adUnitId() const { return state_->adUnitId; }

  // What a completed ad grants.
  static Reward reward() { return {10.0, "coins"}; }

 private:
  struct State {
    std::string adUnitId;
    bool isLoaded = false;
    bool destroyed = false;
    AdEvent<> loaded{"RewardedAd.OnAdLoaded"};
    AdEvent<const LoadAdError&> failedToLoad{"RewardedAd.OnAdFailedToLoad"};
    AdEvent<> opening{"RewardedAd.OnAdOpening"};
    AdEvent<const AdError&> failedToShow{"RewardedAd.OnAdFailedToShow"};
    AdEvent<const Reward&> earned{"RewardedAd.OnUserEarnedReward"};
    AdEvent<> closed{"RewardedAd.OnAdClosed"};
  };

  MobileAds& ads_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads::admob
