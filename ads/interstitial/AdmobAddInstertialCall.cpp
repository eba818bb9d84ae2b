/*
 * Takes one AdMob interstitial at a time through load, show, close and reload. Going online in
 * setUp starts the library, and its completion requests the interstitial and the app-open ad. Each
 * interstitial request discards the ad held so far, builds a new one and hooks up its events
 * before loading. Those events come back through onMainThread, where they update the flag that the
 * orchestrator reads or request the next ad.
 */
#include "ads/interstitial/AdmobAddInstertialCall.h"

#include <optional>
#include <string>
#include <utility>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "startup/CheckInternetConnectionScript.h"

namespace {

const bool kRegistered = engine::registerComponent<AdmobAddInstertialCall>();

using engine::ads::admob::MobileAds;

}  // namespace

void AdmobAddInstertialCall::describe(engine::ComponentTypeBuilder<AdmobAddInstertialCall>& t) {
  t.name("AdmobAddInstertialCall")
      .field("isAdmobAddloaded", &AdmobAddInstertialCall::isAdmobAddloaded)
      .field("isAdmobInitialized", &AdmobAddInstertialCall::isAdmobInitialized)
      .operation("LoadInstersialAdmob", &AdmobAddInstertialCall::LoadInstersialAdmob)
      .operation("ShowInstersialAdmob", &AdmobAddInstertialCall::ShowInstersialAdmob)
      .operation("DestroyInstersialAdmob", &AdmobAddInstertialCall::DestroyInstersialAdmob)
      .operation("HandleOnAdLeavingApplication",
                 &AdmobAddInstertialCall::HandleOnAdLeavingApplication)
      .operation("RequestAndLoadAppOpenAd", &AdmobAddInstertialCall::RequestAndLoadAppOpenAd)
      .operation("ShowAppOpenAd", &AdmobAddInstertialCall::ShowAppOpenAd);
}

// The app-open half receives a callback instead of a fixed identifier, so the test switch and the
// identifiers are looked up when it asks, not at construction, when the object may not yet have
// its surroundings. An empty optional means that no identifiers component was found; an identifier
// left blank is still returned as it is.
AdmobAddInstertialCall::AdmobAddInstertialCall()
    : appOpen_(*this, {true, engine::ads::admob::ScreenOrientation::LandscapeLeft,
                       [this]() -> std::optional<std::string> {
                         if (ads::testAdsWanted(ads::testModesAbove(*this))) {
                           return ads::kAdmobSampleAppOpenId;
                         }
                         const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
                         if (!ids) {
                           ads::logMissing(*this, "AddsIdsAll");
                           return std::nullopt;
                         }
                         return ids->AdmobAdOpen;
                       }}) {}

// Defined here because the header only forward-declares InterstitialAd, and the unique_ptr needs
// the complete type to delete it.
AdmobAddInstertialCall::~AdmobAddInstertialCall() = default;

void AdmobAddInstertialCall::setUp() {
  // Offline, the method returns before anything is started or subscribed, so isAdmobInitialized
  // stays false and no first ad is requested.
  if (!CheckInternetConnectionScript::isInternetConnected(world())) {
    ads::showOfflineNotice(world());
    return;
  }
  MobileAds& mobileAds = MobileAds::of(world());
  // Only iOS pauses behind a full-screen ad.
  mobileAds.setPauseOnBackground(true);
  mobileAds.initialize(*this, [this](const engine::ads::admob::InitializationStatus&) {
    HandleInitCompleteAction();
  });
  // The subscription does not wait for the initialisation to finish, so a state change can reach
  // the app-open half before its first ad has been requested.
  mobileAds.appStateChanged().subscribe(
      *this, [this](engine::ads::admob::AppState state) { OnAppStateChanged(state); });
}

void AdmobAddInstertialCall::HandleInitCompleteAction() {
  world().log().write("Initialization complete.");
  // The flag and both requests are posted, not run in place, because the library may call back on
  // its worker thread.
  onMainThread([this] {
    isAdmobInitialized = true;
    RequestInterstitial();
    RequestAndLoadAppOpenAd();
  });
}

void AdmobAddInstertialCall::LoadInstersialAdmob() {
  RequestInterstitial();
}

void AdmobAddInstertialCall::RequestInterstitial() {
  // The sample id stands unless test ads are switched off; only then is the identifiers component
  // needed. If it is missing, the return comes before the destroy below, so an ad already held is
  // kept.
  std::string id = ads::kAdmobSampleInterstitialId;
  if (!ads::testAdsWanted(ads::testModesAbove(*this))) {
    const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
    if (!ids) {
      ads::logMissing(*this, "AddsIdsAll");
      return;
    }
    id = ids->AdmobInterstitialID;
  }
  // The old ad goes before the new one is made, so at most one is held. isAdmobAddloaded is not
  // touched here, which is why showing asks the ad itself as well.
  DestroyInstersialAdmob();
  interstitial =
      std::make_unique<engine::ads::admob::InterstitialAd>(MobileAds::of(world()), std::move(id));
  // All handlers are attached before loadAd, so that no result of the load can arrive unheard. In
  // each, the outer lambda runs on the thread that raised the event and only passes the inner one
  // on to the main thread.
  interstitial->onAdLoaded().subscribe(*this,
                                       [this] { onMainThread([this] { HandleOnAdLoaded(); }); });
  interstitial->onAdFailedToLoad().subscribe(*this, [this](const engine::ads::admob::LoadAdError&) {
    onMainThread([this] { HandleOnAdFailedToLoad(); });
  });
  interstitial->onAdOpening().subscribe(*this,
                                        [this] { onMainThread([this] { HandleOnAdOpened(); }); });
  interstitial->onAdClosed().subscribe(*this,
                                       [this] { onMainThread([this] { HandleOnAdClosed(); }); });
  interstitial->loadAd(CreateAdRequest());
}

void AdmobAddInstertialCall::ShowInstersialAdmob() {
  // The pointer is null until the first request and after a destroy. The ad's own state decides,
  // not the flag, which can still be true while a replacement is loading.
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
  }
}

void AdmobAddInstertialCall::DestroyInstersialAdmob() {
  // With no ad held this does nothing, so the first request and repeated calls pass straight
  // through.
  if (interstitial) {
    interstitial->destroy();
    interstitial.reset();
  }
}

engine::ads::admob::AdRequest AdmobAddInstertialCall::CreateAdRequest() {
  return {};
}

void AdmobAddInstertialCall::HandleOnAdLoaded() {
  world().log().write("HandleAdLoaded event received");
  isAdmobAddloaded = true;
}

void AdmobAddInstertialCall::HandleOnAdFailedToLoad() {
  isAdmobAddloaded = false;
}

void AdmobAddInstertialCall::HandleOnAdOpened() {
  world().log().write("HandleAdOpened event received");
}

void AdmobAddInstertialCall::HandleOnAdClosed() {
  world().log().write("HandleAdClosed event received");
  // This request destroys the very ad whose closing led here. It runs from the main-thread
  // executor, not inside that ad's own event callback.
  RequestInterstitial();
}

void AdmobAddInstertialCall::HandleOnAdLeavingApplication() {
  world().log().write("HandleAdLeavingApplication event received");
}

void AdmobAddInstertialCall::onMainThread(std::function<void()> action) {
  // The flags and the ad pointer have no lock; they rely on each event handler going through this
  // method.
  MobileAds::of(world()).mainThread().post(*this, std::move(action));
}
