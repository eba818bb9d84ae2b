#pragma once

#include <memory>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/AdFormat.h"
#include "engine/adclients/admob/AdMobTypes.h"

namespace engine::ads {
class AdSimulation;
struct AdRule;
}  // namespace engine::ads

namespace engine::ads::admob {

class MobileAds;

// What an AdMob interstitial and rewarded ad share: one ad-unit id, owned by whoever made the
// ad, good for one show. Events come on the library's worker thread; destroying the ad (or its
// owner) ends them.
class FullScreenAd {
 public:
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdEvent<>& onAdLoaded() { return state_->loaded; }
  AdEvent<const LoadAdError&>& onAdFailedToLoad() { return state_->failedToLoad; }
  AdEvent<>& onAdOpening() { return state_->opening; }
  AdEvent<>& onAdClosed() { return state_->closed; }
  AdEvent<const AdError&>& onAdFailedToShow() { return state_->failedToShow; }

  void loadAd(const AdRequest& request);
  // Loaded and not shown yet.
  bool isLoaded() const { return state_->isLoaded; }
  // Shows the loaded ad full screen; does nothing when none is loaded.
  void show();
  void destroy();

 protected:
  // What the worker thread's callbacks reach: it lives on while one runs after the ad is gone.
  struct State {
    // typeName prefixes the events' names: "InterstitialAd" gives "InterstitialAd.OnAdLoaded".
    State(std::string adUnitId, const std::string& typeName);
    virtual ~State() = default;
    // As the shown ad closes, before onAdClosed; completed: it ran to its end.
    virtual void closing(bool /*completed*/, const AdRule& /*rule*/, AdSimulation& /*sim*/) {}

    std::string adUnitId;
    bool isLoaded = false;
    bool destroyed = false;
    AdEvent<> loaded;
    AdEvent<const LoadAdError&> failedToLoad;
    AdEvent<> opening;
    AdEvent<> closed;
    AdEvent<const AdError&> failedToShow;
  };

  FullScreenAd(MobileAds& ads, AdFormat format, std::shared_ptr<State> state);
  ~FullScreenAd();

 private:
  MobileAds& ads_;
  AdFormat format_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads::admob
