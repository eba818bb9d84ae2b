#pragma once

#include <map>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/AdFormat.h"
#include "engine/adclients/AdLibrary.h"
#include "engine/adclients/applovin/MaxTypes.h"

namespace engine::ads::applovin {

// The AppLovin MAX client library of a world (the program has one world, so this is the
// process's). Its event lists are shared by every subscriber and nothing is ever removed from
// them by hand: a handler is heard until its behaviour is destroyed. Events come on the main
// thread, at the ad libraries' fixed point of the frame (see AdSimulation). Ads are addressed
// by ad-unit id; the library loads one at a time per id and ignores a load while one is on
// its way.
class MaxSdk : public AdLibrary {
 public:
  // A banner that fails to load is loaded again this much later, by the library itself.
  static constexpr double kBannerRetrySeconds = 10;

  template <class... Args>
  using Event = AdEvent<const std::string& /*adUnitId*/, Args...>;

  struct BannerEvents {
    Event<const AdInfo&> onAdLoadedEvent{"MaxSdk.Banner.OnAdLoadedEvent"};
    Event<const ErrorInfo&> onAdLoadFailedEvent{"MaxSdk.Banner.OnAdLoadFailedEvent"};
    Event<const AdInfo&> onAdClickedEvent{"MaxSdk.Banner.OnAdClickedEvent"};
    Event<const AdInfo&> onAdRevenuePaidEvent{"MaxSdk.Banner.OnAdRevenuePaidEvent"};
  };
  struct InterstitialEvents {
    Event<const AdInfo&> onAdLoadedEvent{"MaxSdk.Interstitial.OnAdLoadedEvent"};
    Event<const ErrorInfo&> onAdLoadFailedEvent{"MaxSdk.Interstitial.OnAdLoadFailedEvent"};
    Event<const AdInfo&> onAdDisplayedEvent{"MaxSdk.Interstitial.OnAdDisplayedEvent"};
    Event<const AdInfo&> onAdClickedEvent{"MaxSdk.Interstitial.OnAdClickedEvent"};
    Event<const AdInfo&> onAdHiddenEvent{"MaxSdk.Interstitial.OnAdHiddenEvent"};
    Event<const ErrorInfo&, const AdInfo&> onAdDisplayFailedEvent{
        "MaxSdk.Interstitial.OnAdDisplayFailedEvent"};
    Event<const AdInfo&> onAdRevenuePaidEvent{"MaxSdk.Interstitial.OnAdRevenuePaidEvent"};
  };
  struct RewardedEvents {
    Event<const AdInfo&> onAdLoadedEvent{"MaxSdk.Rewarded.OnAdLoadedEvent"};
    Event<const ErrorInfo&> onAdLoadFailedEvent{"MaxSdk.Rewarded.OnAdLoadFailedEvent"};
    Event<const AdInfo&> onAdDisplayedEvent{"MaxSdk.Rewarded.OnAdDisplayedEvent"};
    Event<const AdInfo&> onAdClickedEvent{"MaxSdk.Rewarded.OnAdClickedEvent"};
    Event<const AdInfo&> onAdRevenuePaidEvent{"MaxSdk.Rewarded.OnAdRevenuePaidEvent"};
    Event<const AdInfo&> onAdHiddenEvent{"MaxSdk.Rewarded.OnAdHiddenEvent"};
    Event<const ErrorInfo&, const AdInfo&> onAdDisplayFailedEvent{
        "MaxSdk.Rewarded.OnAdDisplayFailedEvent"};
    Event<const Reward&, const AdInfo&> onAdReceivedRewardEvent{
        "MaxSdk.Rewarded.OnAdReceivedRewardEvent"};
  };

  explicit MaxSdk(AdSimulation& simulation);
  static MaxSdk& of(World& world);

  void setSdkKey(std::string key) { sdkKey_ = std::move(key); }
  const std::string& sdkKey() const { return sdkKey_; }
  // Starts the library; onSdkInitializedEvent follows after the network's start-up latency.
  void initializeSdk();
  bool isInitialized() const { return initialized_; }
  AdEvent<const SdkConfiguration&>& onSdkInitializedEvent() { return sdkInitialized_; }
  // The debugging screen that lists the mediated networks; counted, not drawn.
  void showMediationDebugger() { ++debuggerShown_; }
  int mediationDebuggerShown() const { return debuggerShown_; }

  BannerEvents& banner() { return banner_; }
  InterstitialEvents& interstitial() { return interstitial_; }
  RewardedEvents& rewarded() { return rewarded_; }

  // Makes the banner of the id and loads it; it stays off screen until shown.
  void createBanner(const std::string& adUnitId, BannerPosition position);
  void showBanner(const std::string& adUnitId);
  void hideBanner(const std::string& adUnitId);

  void loadInterstitial(const std::string& adUnitId);
  bool isInterstitialReady(const std::string& adUnitId) const;
  void showInterstitial(const std::string& adUnitId);

  void loadRewardedAd(const std::string& adUnitId);
  bool isRewardedAdReady(const std::string& adUnitId) const;
  void showRewardedAd(const std::string& adUnitId);

 private:
  struct Unit {
    bool loading = false;
    bool ready = false;
    // Banners only.
    bool created = false;
    bool visible = false;
    BannerPosition position = BannerPosition::TopCenter;
  };
  using Units = std::map<std::string, Unit, std::less<>>;

  void loadBanner(const std::string& adUnitId);
  // A banner came on screen: counted, and its revenue paid the next frame.
  void bannerImpression(const std::string& adUnitId);
  void updateBannerOnScreen(const std::string& adUnitId);
  // Interstitial and rewarded share their flow; their events differ.
  void loadFullScreen(AdFormat format, const std::string& adUnitId);
  void showFullScreen(AdFormat format, const std::string& adUnitId);
  Units& units(AdFormat format);
  const Units& units(AdFormat format) const;

  std::string sdkKey_;
  bool initialized_ = false;
  int debuggerShown_ = 0;
  AdEvent<const SdkConfiguration&> sdkInitialized_{"MaxSdk.OnSdkInitializedEvent"};
  BannerEvents banner_;
  InterstitialEvents interstitial_;
  RewardedEvents rewarded_;
  Units banners_;
  Units interstitials_;
  Units rewardeds_;
};

}  // namespace engine::ads::applovin
