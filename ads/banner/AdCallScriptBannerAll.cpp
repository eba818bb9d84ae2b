/*
 * Chooses among the banner adapters by their loaded flags. Showing stops at the first loaded
 * network, while hiding goes through all three. In the start scene the first show is scheduled by
 * setUp, and later loads of that scene schedule it again through startSceneLoadedAgain. Adapters
 * are looked up afresh in each call, so no reference to them is kept between calls.
 */
#include "ads/banner/AdCallScriptBannerAll.h"

#include "ads/banner/AdmobAddBannerCall.h"
#include "ads/banner/AppLovinAddBannerCall.h"
#include "ads/banner/OrviaAddBannerCall.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<AdCallScriptBannerAll>();

constexpr float kFirstShowSeconds = 4.0f;
constexpr int kRewardedSceneIndex = 3;

}  // namespace

void AdCallScriptBannerAll::describe(engine::ComponentTypeBuilder<AdCallScriptBannerAll>& t) {
  t.name("AdCallScriptBannerAll")
      .operation("ShowAllBannerAds", &AdCallScriptBannerAll::ShowAllBannerAds)
      .operation("HideAllBannerAds", &AdCallScriptBannerAll::HideAllBannerAds)
      .operation("OpenrewardedScene", &AdCallScriptBannerAll::OpenrewardedScene);
}

void AdCallScriptBannerAll::setUp() {
  if (world().activeSceneIndex() == Scenes::kStartScene) {
    scheduleFirstShow();
  }
}

void AdCallScriptBannerAll::startSceneLoadedAgain() {
  scheduleFirstShow();
}

void AdCallScriptBannerAll::scheduleFirstShow() {
  // The string is the operation name published in describe(), so rename the two together. If no
  // banner has loaded when the delay ends, the show does nothing and is not scheduled again.
  schedule("ShowAllBannerAds", kFirstShowSeconds);
}

void AdCallScriptBannerAll::ShowAllBannerAds() {
  if (const auto admob = object().getComponentInChildren<AdmobAddBannerCall>();
      admob && admob->isBannerLoadedAdmob) {
    admob->ShowBannerAdmob();
    // Returning here keeps one call to one banner: with AdMob and AppLovin both loaded, only AdMob
    // is asked.
    return;
  }
  if (const auto appLovin = object().getComponentInChildren<AppLovinAddBannerCall>();
      appLovin && appLovin->isBannerLoadedAppLovin) {
    appLovin->ShowAppLovinBanner();
    return;
  }
  if (const auto orvia = object().getComponentInChildren<OrviaAddBannerCall>();
      orvia && orvia->isBannerLoadedOrvia) {
    orvia->ShowOrviaBanner();
  }
}

void AdCallScriptBannerAll::HideAllBannerAds() {
  // No early return here, because the banner on screen need not be the first loaded one. If
  // AppLovin was shown and AdMob loaded afterwards, stopping at AdMob would leave the AppLovin
  // banner up.
  if (const auto admob = object().getComponentInChildren<AdmobAddBannerCall>();
      admob && admob->isBannerLoadedAdmob) {
    admob->HideBannerAdmob();
  }
  if (const auto appLovin = object().getComponentInChildren<AppLovinAddBannerCall>();
      appLovin && appLovin->isBannerLoadedAppLovin) {
    appLovin->HideAppLovinBanner();
  }
  if (const auto orvia = object().getComponentInChildren<OrviaAddBannerCall>();
      orvia && orvia->isBannerLoadedOrvia) {
    orvia->HideOrviaBanner();
  }
}

void AdCallScriptBannerAll::OpenrewardedScene() {
  world().loadScene(kRewardedSceneIndex);
}
