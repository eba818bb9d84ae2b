#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/admob/AdMobTypes.h"

namespace engine::ads::admob {

class MobileAds;

// An AdMob app-open ad: made by a load, handed to the load's callback, good for one show.
// Events come on the library's worker thread; destroying the ad ends them.
class AppOpenAd {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

  // The callback gets the ad, or the error, on the worker thread; it is not called once the
  // owner is gone.
  static void load(MobileAds& ads, Behaviour& owner, const std::string& adUnitId,
                   ScreenOrientation orientation, const AdRequest& request, LoadCallback done);

  AppOpenAd(MobileAds& ads, std::string adUnitId, ScreenOrientation orientation);
  ~AppOpenAd();
  AppOpenAd(const AppOpenAd&) = delete;
  AppOpenAd& operator=(const AppOpenAd&) = delete;

  AdEvent<>& onAdDidDismissFullScreenContent() { return state_->dismissed; }
  AdEvent<const AdError&>& onAdFailedToPresentFullScreenContent() { return state_->failed; }
  AdEvent<>& onAdDidPresentFullScreenContent() { return state_->presented; }
  AdEvent<>& onAdDidRecordImpression() { return state_->impression; }
  AdEvent<const AdValue&>& onPaidEvent() { return state_->paid; }

  void show();
  void destroy();
  ScreenOrientation orientation() const { return orientation_; }

  // What one impression earns, as the paid event reports it.
  static AdValue impressionValue() { return {"USD", 1500}; }

 private:
  struct State {
    std::string adUnitId;
    bool shown = false;
    bool destroyed = false;
    AdEvent<> dismissed{"AppOpenAd.OnAdDidDismissFullScreenContent"};
    AdEvent<const AdError&> failed{"AppOpenAd.OnAdFailedToPresentFullScreenContent"};
    AdEvent<> presented{"AppOpenAd.OnAdDidPresentFullScreenContent"};
    AdEvent<> impression{"AppOpenAd.OnAdDidRecordImpression"};
    AdEvent<const AdValue&> paid{"AppOpenAd.OnPaidEvent"};
  };

  MobileAds& ads_;
  ScreenOrientation orientation_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads::admob
