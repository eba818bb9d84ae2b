#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/core/DateTime.h"

namespace engine {
class Behaviour;
}
namespace engine::ads::admob {
class AppOpenAd;
}

namespace ads {

// The app-open logic that the AdMob interstitial adapter and AppOpenAddScript share: at most
// one loaded AdMob app-open ad, fresh for 4 hours after its load by the device's local clock;
// every return to the foreground shows the fresh ad, or else requests one for a later return.
//
// The app-state notice comes on the library's worker thread: it logs there and posts the
// reaction to the library's main-thread executor. The load answer and the shown ad's events
// come there too and are posted the same way, so the ad, its expiry and the showing flag only
// change on the main thread.
class AdmobAppOpen {
 public:
  struct Setup {
    bool logsRequests = false;  // "Requesting App Open ad." before each request
    engine::ads::admob::ScreenOrientation orientation =
        engine::ads::admob::ScreenOrientation::Portrait;
    // The ad-unit id of the next request; nothing when it cannot be known (logged there).
    std::function<std::optional<std::string>()> adUnitId;
  };

  AdmobAppOpen(engine::Behaviour& owner, Setup setup);
  ~AdmobAppOpen();
  AdmobAppOpen(const AdmobAppOpen&) = delete;
  AdmobAppOpen& operator=(const AdmobAppOpen&) = delete;

  // Not showing, an ad is held, and the local time now is earlier than its expiry.
  bool IsAppOpenAdAvailable() const;
  // Any thread: the library's app-state notice.
  void OnAppStateChanged(engine::ads::admob::AppState state);
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();

  // 4 hours, in seconds.
  static constexpr double kTimeoutSeconds = 4 * 3600.0;

 private:
  void OnAppOpenAdLoad(std::shared_ptr<engine::ads::admob::AppOpenAd> ad,
                       std::optional<engine::ads::admob::LoadAdError> error);
  void PrintStatus(const std::string& message) const;
  static engine::ads::admob::AdRequest CreateAdRequest();
  // Dismissed or failed to present: no ad any more.
  void dropAds();
  void onMainThread(std::function<void()> action);

  engine::Behaviour& owner_;
  Setup setup_;
  std::shared_ptr<engine::ads::admob::AppOpenAd> appOpenAd;
  bool isShowingAppOpenAd = false;
  const double APPOPEN_TIMEOUT = kTimeoutSeconds;
  engine::DateTime appOpenExpireTime;
  // The ad on screen: a newer load may take appOpenAd meanwhile, and this one is still heard
  // until it is dismissed.
  std::shared_ptr<engine::ads::admob::AppOpenAd> shown_;
};

}  // namespace ads
