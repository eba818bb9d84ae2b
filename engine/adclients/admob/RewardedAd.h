#pragma once

#include <memory>
#include <string>

#include "engine/adclients/admob/FullScreenAd.h"

namespace engine::ads::admob {

// An AdMob rewarded ad for one ad-unit id, owned by whoever made it; good for one show. The
// reward is earned when the ad runs to its end, before it closes. Events come on the
// library's worker thread; destroying the ad (or its owner) ends them.
class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(MobileAds& ads, std::string adUnitId);

  AdEvent<const Reward&>& onUserEarnedReward() { return rewarded_->earned; }

  // What a completed ad grants.
  static Reward reward() { return {10.0, "coins"}; }

 private:
  struct RewardedState : State {
    explicit RewardedState(std::string id);
    void closing(bool completed, const AdRule& rule, AdSimulation& sim) override;

    AdEvent<const Reward&> earned{"RewardedAd.OnUserEarnedReward"};
  };

  RewardedAd(MobileAds& ads, const std::shared_ptr<RewardedState>& state);

  RewardedState* rewarded_;  // owned with the base's state
};

}  // namespace engine::ads::admob
