#pragma once

#include "ads/appopen/AdmobAppOpen.h"
#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// A standalone AdMob app-open ad for any scene object: it listens to the app's state from the
// moment it becomes live, online or not, and relies on the library being started elsewhere
// (by the AdMob interstitial adapter). Its first request is made at the first return to the
// foreground. With the test switches off it asks for the ad-unit id "unused", whose loads fail.
class AppOpenAddScript : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AppOpenAddScript>& t);

  AppOpenAddScript();

  void setUp() override;

  bool IsAppOpenAdAvailable() const { return appOpen_.IsAppOpenAdAvailable(); }
  void OnAppStateChanged(engine::ads::admob::AppState state) { appOpen_.OnAppStateChanged(state); }
  void RequestAndLoadAppOpenAd() { appOpen_.RequestAndLoadAppOpenAd(); }
  void ShowAppOpenAd() { appOpen_.ShowAppOpenAd(); }

 private:
  ads::AdmobAppOpen appOpen_;
};
