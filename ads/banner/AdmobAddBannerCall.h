#pragma once

#include <memory>

#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/adclients/admob/BannerView.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The AdMob banner adapter: it owns at most one banner view, made by each RequestBanner (the
// previous one destroyed first), and reports through `isBannerLoadedAdmob` whether the current
// view has loaded. A freshly loaded banner stays hidden until something shows it; a failed
// load is not retried. AdMob raises the view's events on its worker thread: the handlers run
// on the main thread, posted to the library's executor, and only for the current view (a
// report of a view replaced meanwhile is dropped).
class AdmobAddBannerCall : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AdmobAddBannerCall>& t);

  // For the scene: runs RequestBanner.
  void LoadBannerAdmob();
  // Replaces the banner view with a new one for the sample id (test ads) or `AdmobBannerID`,
  // and loads it.
  void RequestBanner();
  void ShowBannerAdmob();
  // Only while the banner is loaded.
  void HideBannerAdmob();
  // Destroys the view; the field and the flag stay as they are.
  void DestroyBannerAdmob();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  // Subscribed to nothing: the library has no such event.
  void HandleOnAdLeavingApplication();

  engine::ads::admob::AdPosition AdmobBannerPosition = engine::ads::admob::AdPosition::Top;
  engine::ads::admob::AdSize BannerAdSize = engine::ads::admob::AdSize::smartBanner();
  // Set once the current view reported loaded, cleared once it reported a failure.
  bool isBannerLoadedAdmob = false;

 private:
  engine::ads::admob::AdRequest CreateAdRequest() const;
  // Runs the handler on the main thread, if the view that raised it is still the current one.
  void onMainThread(int view, void (AdmobAddBannerCall::*handler)());

  std::unique_ptr<engine::ads::admob::BannerView> bannerView;
  int views_ = 0;  // banner views made so far; the current one is number views_
};
