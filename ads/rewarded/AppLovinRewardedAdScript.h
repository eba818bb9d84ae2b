#pragma once

#include <string>

#include "engine/adclients/applovin/MaxTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The AppLovin MAX rewarded adapter of a rewarded group. It asks the library at show time
// whether the ad is ready (no loaded flag of its own), reloads after every show, hide and
// display failure, and after a load failure waits 2, 4, 8, ... up to 64 s before the next
// load, with no limit on the attempts. The library's event lists are process-wide: its
// handlers are heard only while this behaviour lives, so a gone scene's adapter hears nothing.
class AppLovinRewardedAdScript : public engine::Behaviour {
 public:
  AppLovinRewardedAdScript() = default;
  // A copy has subscribed to nothing yet and has no failures behind it.
  AppLovinRewardedAdScript(const AppLovinRewardedAdScript& other) : Behaviour(other) {}
  AppLovinRewardedAdScript& operator=(const AppLovinRewardedAdScript&) = delete;

  static void describe(engine::ComponentTypeBuilder<AppLovinRewardedAdScript>& t);

  void setUp() override;

  // Subscribes to the library's rewarded events (once per adapter) and loads.
  void InitializeRewardedAds();
  // Shows the ad if the library has it ready, then loads the next; otherwise nothing.
  void ShowRewardedAdApplovin();

  void OnRewardedAdLoadedEvent(const std::string& adUnitId,
                               const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                   const engine::ads::applovin::ErrorInfo& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId,
                                  const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdClickedEvent(const std::string& adUnitId,
                                const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId,
                                    const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId,
                               const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                        const engine::ads::applovin::ErrorInfo& error,
                                        const engine::ads::applovin::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                       const engine::ads::applovin::Reward& reward,
                                       const engine::ads::applovin::AdInfo& info);

  static constexpr const char* kUserFail = "User Fail";
  static constexpr const char* kUserRewardedOneClick = "User rewarded";

 private:
  // Asks the library to load the ad-unit id of the ad object "AdCallScriptHolder".
  void LoadRewardedAd();
  // The ad object's AppLovin rewarded id; empty (and logged) without the ad object.
  std::string rewardedId() const;

  int retryAttempt = 0;  // load failures in a row since the last load
  bool subscribed_ = false;
};
