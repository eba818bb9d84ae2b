#pragma once

#include <memory>

#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/adclients/admob/RewardedAd.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The AdMob rewarded adapter of a rewarded group. It makes a new rewarded ad at set-up and
// after every close, and asks that ad at show time whether it is loaded. AdMob raises its
// events on a worker thread: each handler runs on the main thread, posted there through the
// library's main-thread executor, and none runs once this behaviour is gone.
class AdmobRewardedAdScriptLegacy : public engine::Behaviour {
 public:
  AdmobRewardedAdScriptLegacy() = default;
  // A copy makes its own ad at its set-up.
  AdmobRewardedAdScriptLegacy(const AdmobRewardedAdScriptLegacy& other) : Behaviour(other) {}
  AdmobRewardedAdScriptLegacy& operator=(const AdmobRewardedAdScriptLegacy&) = delete;

  static void describe(engine::ComponentTypeBuilder<AdmobRewardedAdScriptLegacy>& t);

  void setUp() override;

  void ShowRewardedAdAdmob();
  void LoadRewardedAddAdmob();
  // Drops the current ad for a new one of the ad object's rewarded id, subscribes to its
  // events and loads it.
  void CreateAndLoadRewardedAd();

  void HandleRewardedAdLoaded();
  // Not subscribed: a failed load is not reported, and waits for the next close or load call.
  void HandleRewardedAdFailedToLoad(const engine::ads::admob::LoadAdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const engine::ads::admob::AdError& error);
  void HandleUserEarnedReward(const engine::ads::admob::Reward& reward);
  void HandleRewardedAdClosed();

  static constexpr const char* kNotReady = "Rewarded ad is not ready yet";

 private:
  // Shows the loaded ad; otherwise logs, and in one-click mode passes on to AppLovin MAX.
  void ShowRewardedAd();
  engine::ads::admob::AdRequest CreateAdRequest() const;

  std::unique_ptr<engine::ads::admob::RewardedAd> rewardedAd;
};
