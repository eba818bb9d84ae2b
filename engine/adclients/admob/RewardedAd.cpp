/*
 * Adds the earned reward to the shared full-screen flow by overriding closing(), which the base
 * calls before it raises closed.
 */
#include "engine/adclients/admob/RewardedAd.h"

#include "engine/adclients/AdSimulation.h"

namespace engine::ads::admob {

RewardedAd::RewardedAd(MobileAds& ads, std::string adUnitId)
    : RewardedAd(ads, std::make_shared<RewardedState>(std::move(adUnitId))) {}

// The base shares ownership of the same object, so rewarded_ stays valid as long as the ad.
RewardedAd::RewardedAd(MobileAds& ads, const std::shared_ptr<RewardedState>& state)
    : FullScreenAd(ads, AdFormat::Rewarded, state), rewarded_(state.get()) {}

RewardedAd::RewardedState::RewardedState(std::string id) : State(std::move(id), "RewardedAd") {}

void RewardedAd::RewardedState::closing(bool completed, const AdRule& rule, AdSimulation& sim) {
  if (completed && rule.reward) {
    ++sim.stats(AdNetwork::AdMob).rewarded;
    earned.raise(reward());
  }
}

}  // namespace engine::ads::admob
