/*
 * Sends a rewarded ad's outcome two ways: its text to a status label, its credit to the settings
 * component on the adapter's own object. The label is chosen anew on each call from the class-wide
 * one-click flag.
 */
#include "ads/rewarded/RewardedOutcome.h"

#include "ads/common/AdLookup.h"
#include "ads/rewarded/RewardedAddsSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace ads {

std::string_view rewardedStatusObject(std::string_view networkStatusObject) {
  return RewardedAddsSettings::isRewardedAdsOneButtonClickStatic ? kStatusOneClick
                                                                 : networkStatusObject;
}

void writeRewardedStatus(const engine::Behaviour& adapter, std::string_view networkStatusObject,
                         std::string_view outcome) {
  setTextOf(adapter.world(), rewardedStatusObject(networkStatusObject), outcome);
}

void creditReward(const engine::Behaviour& adapter) {
  const engine::Ref<RewardedAddsSettings> settings =
      adapter.object().getComponent<RewardedAddsSettings>();
  if (!settings) {
    // Without the component nothing is credited, and the miss is logged.
    logMissing(adapter, "RewardedAddsSettings on its object");
    return;
  }
  settings->creditReward();
}

}  // namespace ads
