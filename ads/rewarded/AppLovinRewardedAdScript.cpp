/*
 * Loads, shows and reloads AppLovin MAX rewarded ads, and turns their events into status texts and
 * credited rewards. Set-up subscribes the handlers once and starts the first load; from then on
 * the events drive the cycle, with a hidden or undisplayed ad leading to a load and a failed load
 * to a delayed one. The failure counter links the handlers: a load failure raises it to lengthen
 * the wait, and a successful load resets it. The ad-unit id is looked up anew for each load and
 * show, so the ad object has to be present at those moments too.
 */
#include "ads/rewarded/AppLovinRewardedAdScript.h"

#include <algorithm>
#include <cmath>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/rewarded/RewardedAddsSettings.h"
#include "ads/rewarded/RewardedOutcome.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<AppLovinRewardedAdScript>();

using engine::ads::applovin::AdInfo;
using engine::ads::applovin::ErrorInfo;
using engine::ads::applovin::MaxSdk;
using engine::ads::applovin::Reward;

constexpr int kLongestWaitExponent = 6;  // 2^6 = 64 s

// Seconds before the load that follows the given number of failures in a row: 2, 4, ... 64.
float retryDelaySeconds(int failures) {
  // The clamp keeps the wait bounded while the counter goes on rising: 3 failures give 2^3 = 8 s,
  // and 9 are cut to 6 and give 64 s instead of 512 s.
  return std::exp2(static_cast<float>(std::clamp(failures, 0, kLongestWaitExponent)));
}

}  // namespace

void AppLovinRewardedAdScript::describe(engine::ComponentTypeBuilder<AppLovinRewardedAdScript>& t) {
  t.name("AppLovinRewardedAdScript")
      .operation("InitializeRewardedAds", &AppLovinRewardedAdScript::InitializeRewardedAds)
      .operation("ShowRewardedAdApplovin", &AppLovinRewardedAdScript::ShowRewardedAdApplovin)
      // Scheduled by name after a load failure.
      .operation("LoadRewardedAd", &AppLovinRewardedAdScript::LoadRewardedAd);
}

void AppLovinRewardedAdScript::setUp() {
  InitializeRewardedAds();
}

// This is also a registered operation, so it can run again after set-up; a repeated call skips the
// subscriptions and only asks for another load.
void AppLovinRewardedAdScript::InitializeRewardedAds() {
  // A second subscription would hear every event twice and credit every reward twice.
  if (!subscribed_) {
    subscribed_ = true;
    MaxSdk::RewardedEvents& events = MaxSdk::of(world()).rewarded();
    // Each subscription names this behaviour as its owner as well as capturing it, which ties the
    // callback to the adapter's lifetime.
    events.onAdLoadedEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnRewardedAdLoadedEvent(id, info);
    });
    events.onAdLoadFailedEvent.subscribe(*this,
                                         [this](const std::string& id, const ErrorInfo& error) {
                                           OnRewardedAdLoadFailedEvent(id, error);
                                         });
    events.onAdDisplayedEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnRewardedAdDisplayedEvent(id, info);
    });
    events.onAdClickedEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnRewardedAdClickedEvent(id, info);
    });
    events.onAdRevenuePaidEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnRewardedAdRevenuePaidEvent(id, info);
    });
    events.onAdHiddenEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnRewardedAdHiddenEvent(id, info);
    });
    events.onAdDisplayFailedEvent.subscribe(
        *this, [this](const std::string& id, const ErrorInfo& error, const AdInfo& info) {
          OnRewardedAdFailedToDisplayEvent(id, error, info);
        });
    events.onAdReceivedRewardEvent.subscribe(
        *this, [this](const std::string& id, const Reward& reward, const AdInfo& info) {
          OnRewardedAdReceivedRewardEvent(id, reward, info);
        });
  }
  // The load stands after the subscriptions so that its result, good or bad, reaches the handlers
  // above.
  LoadRewardedAd();
}

void AppLovinRewardedAdScript::LoadRewardedAd() {
  const std::string id = rewardedId();
  // An empty id means the lookup failed or no id is set; the request is dropped and no retry is
  // scheduled, since a retry follows only from a load failure event.
  if (!id.empty()) {
    MaxSdk::of(world()).loadRewardedAd(id);
  }
}

void AppLovinRewardedAdScript::ShowRewardedAdApplovin() {
  const std::string id = rewardedId();
  if (id.empty()) {
    return;
  }
  MaxSdk& sdk = MaxSdk::of(world());
  // If the ad is not ready the request ends here; this adapter passes it to no other, so it is the
  // last stop of the one-click chain from Orvia through AdMob.
  if (sdk.isRewardedAdReady(id)) {
    sdk.showRewardedAd(id);
    LoadRewardedAd();
  }
}

void AppLovinRewardedAdScript::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/,
                                                       const AdInfo& /*info*/) {
  // Ends the run of failures, so the next failure waits 2 s again and not the longer time reached
  // before.
  retryAttempt = 0;
}

void AppLovinRewardedAdScript::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/,
                                                           const ErrorInfo& /*error*/) {
  // Counted before the delay is worked out, so the first failure gives 2^1 = 2 s and the second 4
  // s.
  ++retryAttempt;
  // The string has to match the operation name registered in describe; renaming one without the
  // other breaks the retry.
  schedule("LoadRewardedAd", retryDelaySeconds(retryAttempt));
  // The status is written for a failed load as well, even if nobody has asked for an ad to be
  // shown.
  ads::writeRewardedStatus(*this, ads::kStatusAppLovin, kUserFail);
}

void AppLovinRewardedAdScript::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/,
                                                          const AdInfo& /*info*/) {}

void AppLovinRewardedAdScript::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/,
                                                        const AdInfo& /*info*/) {}

void AppLovinRewardedAdScript::OnRewardedAdRevenuePaidEvent(const std::string& /*adUnitId*/,
                                                            const AdInfo& /*info*/) {}

void AppLovinRewardedAdScript::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/,
                                                       const AdInfo& /*info*/) {
  // Asks for the next ad once this one has left the screen, in addition to the load requested
  // right after the show.
  LoadRewardedAd();
}

void AppLovinRewardedAdScript::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                                const ErrorInfo& /*error*/,
                                                                const AdInfo& /*info*/) {
  // An ad that could not be displayed goes straight to a new load, without the growing delay used
  // for load failures.
  LoadRewardedAd();
}

void AppLovinRewardedAdScript::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                               const Reward& /*reward*/,
                                                               const AdInfo& /*info*/) {
  // One-click mode changes only the status text; the credit below is the same in both modes.
  const bool oneClick = RewardedAddsSettings::isRewardedAdsOneButtonClickStatic;
  ads::writeRewardedStatus(*this, ads::kStatusAppLovin,
                           oneClick ? kUserRewardedOneClick : ads::kUserRewarded);
  ads::creditReward(*this);
}

std::string AppLovinRewardedAdScript::rewardedId() const {
  const engine::Ref<AddsIdsAll> ids = ads::idsOfAdObject(world());
  // The empty string returned here is the signal on which LoadRewardedAd and
  // ShowRewardedAdApplovin give up.
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll on the ad object");
    return {};
  }
  return ids->AppLovinRewardedID;
}
