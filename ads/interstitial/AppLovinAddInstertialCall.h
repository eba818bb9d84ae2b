#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The AppLovin MAX interstitial adapter of the ad object, which also starts the AppLovin
// library. A failed load is tried again after 2, 4, 8, 16, 32 and then every 64 s, with no
// limit on the attempts; a load resets the wait. A hidden ad, or one that failed to show, loads
// the next one. The library delivers its events on the main thread.
class AppLovinAddInstertialCall : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AppLovinAddInstertialCall>& t);

  // Online: starts the library with the SDK key; offline: the offline notice.
  void setUp() override;

  // Subscribes to the library's interstitial events and loads the first one.
  void InitializeAppLovinInstertial();
  void LoadApLovinInterstitial();
  // Shows the interstitial if the library has it ready, then loads again in every case.
  void ShowApLovinInterstitial();

  bool isAppLovinAddloaded = false;

 private:
  void OnSdkInitialized();
  void OnInterstitialLoadedEvent();
  void OnInterstitialLoadFailedEvent();
  void OnInterstitialDisplayedEvent();
  void OnInterstitialClickedEvent();
  void OnInterstitialHiddenEvent(const std::string& adUnitId);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId);

  int retryAttempt = 0;  // load failures in a row since the last load
};
