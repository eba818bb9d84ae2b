#pragma once

#include <functional>
#include <memory>

#include "ads/appopen/AdmobAppOpen.h"
#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine::ads::admob {
class InterstitialAd;
}

// The AdMob interstitial adapter of the ad object, which also starts the AdMob library and owns
// an app-open ad. It keeps one interstitial loaded and reports it by `isAdmobAddloaded`, which
// only a load failure clears; a closed ad loads the next one, a failed load waits for the next
// explicit request. The library raises its events on a worker thread: every handler posts its
// work to the library's main-thread executor, so the adapter's state only changes on the main
// thread.
class AdmobAddInstertialCall : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AdmobAddInstertialCall>& t);

  AdmobAddInstertialCall();
  ~AdmobAddInstertialCall() override;

  // Online: starts the library and listens to the app's state; offline: the offline notice.
  void setUp() override;

  void LoadInstersialAdmob();
  // Shows the interstitial if the library has it loaded; otherwise nothing.
  void ShowInstersialAdmob();
  void DestroyInstersialAdmob();
  // Logs; no event is subscribed to it.
  void HandleOnAdLeavingApplication();

  // The app-open half.
  bool IsAppOpenAdAvailable() const { return appOpen_.IsAppOpenAdAvailable(); }
  void OnAppStateChanged(engine::ads::admob::AppState state) { appOpen_.OnAppStateChanged(state); }
  void RequestAndLoadAppOpenAd() { appOpen_.RequestAndLoadAppOpenAd(); }
  void ShowAppOpenAd() { appOpen_.ShowAppOpenAd(); }

  bool isAdmobAddloaded = false;
  bool isAdmobInitialized = false;

 private:
  void HandleInitCompleteAction();
  void RequestInterstitial();
  static engine::ads::admob::AdRequest CreateAdRequest();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void onMainThread(std::function<void()> action);

  std::unique_ptr<engine::ads::admob::InterstitialAd> interstitial;
  ads::AdmobAppOpen appOpen_;
};
