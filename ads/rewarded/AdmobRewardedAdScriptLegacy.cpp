/*
 * Keeps one AdMob rewarded ad at a time, from its load through its show to the reward, and starts
 * the next when it closes. CreateAndLoadRewardedAd picks the ad-unit id, replaces the ad,
 * subscribes the handlers and only then starts the load. A show request goes to that ad if it is
 * loaded; otherwise it may move on to the AppLovin adapter on the same object. Opening, failure
 * and reward events come back as main-thread tasks, and the close event leads into
 * CreateAndLoadRewardedAd again.
 */
#include "ads/rewarded/AdmobRewardedAdScriptLegacy.h"

#include <charconv>
#include <string>
#include <utility>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "ads/interstitial/InterstitialRequest.h"
#include "ads/rewarded/AppLovinRewardedAdScript.h"
#include "ads/rewarded/RewardedAddsSettings.h"
#include "ads/rewarded/RewardedOutcome.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/core/CharConv.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// Registration happens as a side effect of initialising this constant; its value is not read here.
const bool kRegistered = engine::registerComponent<AdmobRewardedAdScriptLegacy>();

using engine::ads::admob::AdError;
using engine::ads::admob::AdRequest;
using engine::ads::admob::LoadAdError;
using engine::ads::admob::MainThreadExecutor;
using engine::ads::admob::MobileAds;
using engine::ads::admob::Reward;
using engine::ads::admob::RewardedAd;

// The network's amount as the library prints a double: 10 as "10", 2.5 as "2.5".
std::string amountText(double amount) {
  char buffer[32];
  const auto [end, error] = engine::toChars(buffer, buffer + sizeof buffer, amount);
  // The text ends at the returned pointer, not at a terminator, so the string is built from the
  // range. If the conversion fails, std::to_string stands in with six decimals: 2.5 would read
  // "2.500000".
  return error == std::errc{} ? std::string(buffer, end) : std::to_string(amount);
}

}  // namespace

void AdmobRewardedAdScriptLegacy::describe(
    engine::ComponentTypeBuilder<AdmobRewardedAdScriptLegacy>& t) {
  t.name("AdmobRewardedAdScriptLegacy")
      .operation("ShowRewardedAdAdmob", &AdmobRewardedAdScriptLegacy::ShowRewardedAdAdmob)
      .operation("LoadRewardedAddAdmob", &AdmobRewardedAdScriptLegacy::LoadRewardedAddAdmob)
      .operation("CreateAndLoadRewardedAd", &AdmobRewardedAdScriptLegacy::CreateAndLoadRewardedAd);
}

void AdmobRewardedAdScriptLegacy::setUp() {
  CreateAndLoadRewardedAd();
}

void AdmobRewardedAdScriptLegacy::ShowRewardedAdAdmob() {
  ShowRewardedAd();
}

void AdmobRewardedAdScriptLegacy::LoadRewardedAddAdmob() {
  CreateAndLoadRewardedAd();
}

void AdmobRewardedAdScriptLegacy::CreateAndLoadRewardedAd() {
  engine::World& w = world();
  // Each early return below comes before rewardedAd is replaced, so when the ad object or its ids
  // are missing the previous ad, if there is one, stays usable.
  if (!w.find(ads::kAdObjectName)) {
    ads::logMissing(*this, "ad object \"AdCallScriptHolder\"");
    return;
  }
  std::string adUnitId;
  // Test mode is asked first, so with test ads on the AddsIdsAll component is not needed at all.
  if (ads::testAdsWanted(ads::testModesOfAdObject(w))) {
    adUnitId = ads::kAdmobSampleRewardedId;
  } else if (const engine::Ref<AddsIdsAll> ids = ads::idsOfAdObject(w)) {
    adUnitId = ids->AdmobRewardedAdID;
  } else {
    ads::logMissing(*this, "AddsIdsAll on the ad object");
    return;
  }

  MobileAds& library = MobileAds::of(w);
  // The ad in use is dropped; its events end with it.
  rewardedAd = std::make_unique<RewardedAd>(library, adUnitId);
  // The events come on the library's worker thread; each handler is posted to the main
  // thread with this behaviour as its owner, so it changes state there or not at all.
  MainThreadExecutor* main = &library.mainThread();
  // Wraps a member function as an event callback. The inner lambda takes the event's arguments by
  // reference on the worker thread but captures them by copy in the posted task, because the
  // references may have ended by the time the main thread runs it. A failed show, for example,
  // copies its AdError into the task, which then calls HandleRewardedAdFailedToShow with the copy.
  auto onMain = [this, main](auto handler) {
    return [this, main, handler](const auto&... args) {
      main->post(*this, [this, handler, args...] { (this->*handler)(args...); });
    };
  };
  rewardedAd->onAdLoaded().subscribe(*this,
                                     onMain(&AdmobRewardedAdScriptLegacy::HandleRewardedAdLoaded));
  rewardedAd->onAdOpening().subscribe(
      *this, onMain(&AdmobRewardedAdScriptLegacy::HandleRewardedAdOpening));
  rewardedAd->onAdFailedToShow().subscribe(
      *this, onMain(&AdmobRewardedAdScriptLegacy::HandleRewardedAdFailedToShow));
  rewardedAd->onUserEarnedReward().subscribe(
      *this, onMain(&AdmobRewardedAdScriptLegacy::HandleUserEarnedReward));
  rewardedAd->onAdClosed().subscribe(*this,
                                     onMain(&AdmobRewardedAdScriptLegacy::HandleRewardedAdClosed));
  // Loading comes last, so an event raised early in the load already finds its handlers.
  rewardedAd->loadAd(CreateAdRequest());
}

AdRequest AdmobRewardedAdScriptLegacy::CreateAdRequest() const {
  return AdRequest{};
}

void AdmobRewardedAdScriptLegacy::ShowRewardedAd() {
  // The pointer is null until the first CreateAndLoadRewardedAd gets as far as making an ad, so it
  // is tested before the ad is asked.
  if (rewardedAd && rewardedAd->isLoaded()) {
    // No load follows here, unlike in the other two adapters: a new load would replace the ad
    // being shown. HandleRewardedAdClosed does it instead.
    rewardedAd->show();
    return;
  }
  world().log().write(kNotReady);
  // The flag is static and is set by RewardedAddsSettings at its set-up. When it is off, an
  // unready ad ends the request here.
  if (RewardedAddsSettings::isRewardedAdsOneButtonClickStatic) {
    if (const engine::Ref<AppLovinRewardedAdScript> next =
            object().getComponent<AppLovinRewardedAdScript>()) {
      next->ShowRewardedAdApplovin();
    }
  }
}

void AdmobRewardedAdScriptLegacy::HandleRewardedAdLoaded() {
  world().log().write("HandleRewardedAdLoaded event received");
}

void AdmobRewardedAdScriptLegacy::HandleRewardedAdFailedToLoad(const LoadAdError& error) {
  world().log().write("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdmobRewardedAdScriptLegacy::HandleRewardedAdOpening() {
  world().log().write("HandleRewardedAdOpening event received");
}

void AdmobRewardedAdScriptLegacy::HandleRewardedAdFailedToShow(const AdError& error) {
  world().log().write("HandleRewardedAdFailedToShow event received with message: " + error.message);
  ads::writeRewardedStatus(*this, ads::kStatusAdmob, ads::kUserFailed);
}

// The network's amount and type go only into the log line; creditReward is handed this behaviour
// and not the reward.
void AdmobRewardedAdScriptLegacy::HandleUserEarnedReward(const Reward& reward) {
  world().log().write("HandleRewardedAdRewarded event received for " + amountText(reward.amount) +
                      " " + reward.type);
  ads::writeRewardedStatus(*this, ads::kStatusAdmob, ads::kUserRewarded);
  ads::creditReward(*this);
}

void AdmobRewardedAdScriptLegacy::HandleRewardedAdClosed() {
  world().log().write("HandleRewardedAdClosed event received");
  // This runs as a posted task, so the closed ad is replaced on the main thread and not from
  // inside its own event call.
  CreateAndLoadRewardedAd();
}
