#pragma once

// Class-wide copy of the reward settings' instance flag, so the rewarded-ad adapters can read it
// without a reference to the settings object.
struct RewardedAddsSettingsState {
  struct Defaults {
    static constexpr bool isRewardedAdsOneButtonClickStatic = false;
  };

  static inline bool isRewardedAdsOneButtonClickStatic =
      Defaults::isRewardedAdsOneButtonClickStatic;

  static void reset() {
    isRewardedAdsOneButtonClickStatic = Defaults::isRewardedAdsOneButtonClickStatic;
  }
};
