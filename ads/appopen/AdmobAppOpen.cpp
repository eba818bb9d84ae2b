/*
 * Runs a cycle driven by app-state notices: a return to the foreground shows the held ad while it
 * is fresh, and otherwise starts a load whose ad waits for a later return. Library callbacks pass
 * through onMainThread before they touch the ad pointers, the expiry or the showing flag, so these
 * need no lock. Showing raises the flag; dropAds, reached from the dismissed and failed-to-present
 * events, lowers it and releases the ad, and the next return then loads again.
 */
#include "ads/appopen/AdmobAppOpen.h"

#include <utility>

#include "engine/adclients/admob/AppOpenAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace ads {

using engine::ads::admob::AdError;
using engine::ads::admob::AdValue;
using engine::ads::admob::AppOpenAd;
using engine::ads::admob::AppState;
using engine::ads::admob::LoadAdError;
using engine::ads::admob::MobileAds;

AdmobAppOpen::AdmobAppOpen(engine::Behaviour& owner, Setup setup)
    : owner_(owner), setup_(std::move(setup)) {}

AdmobAppOpen::~AdmobAppOpen() = default;

bool AdmobAppOpen::IsAppOpenAdAvailable() const {
  // The comparison is strict: an ad loaded at 10:00 local time expires at 14:00, so it is
  // available at 13:59 but no longer at 14:00.
  return !isShowingAppOpenAd && appOpenAd != nullptr &&
         owner_.world().device().localTime() < appOpenExpireTime;
}

void AdmobAppOpen::OnAppStateChanged(AppState state) {
  // On the notifying thread: only the log line and the post.
  owner_.world().log().write(std::string("App State is ") +
                             engine::ads::admob::appStateName(state));
  onMainThread([this, state] {
    if (state == AppState::Foreground) {
      ShowAppOpenAd();
    }
  });
}

void AdmobAppOpen::ShowAppOpenAd() {
  if (!IsAppOpenAdAvailable()) {
    // Reached with no ad, with an expired one, and also while an ad is on screen. The answer
    // arrives later through a posted action, so this call itself shows nothing.
    RequestAndLoadAppOpenAd();
    return;
  }
  AppOpenAd& ad = *appOpenAd;
  // The handlers are attached before show(), so that they are in place for the first event the
  // showing raises.
  ad.onAdDidDismissFullScreenContent().subscribe(owner_, [this] {
    onMainThread([this] {
      PrintStatus("App Open ad dismissed.");
      dropAds();
    });
  });
  ad.onAdFailedToPresentFullScreenContent().subscribe(owner_, [this](const AdError& error) {
    // The posted action runs after this handler may have returned, so it carries its own copy of
    // the message instead of the error reference.
    onMainThread([this, message = error.message] {
      PrintStatus("App Open ad failed to present with error: " + message);
      dropAds();
    });
  });
  ad.onAdDidPresentFullScreenContent().subscribe(
      owner_, [this] { onMainThread([this] { PrintStatus("App Open ad opened."); }); });
  ad.onAdDidRecordImpression().subscribe(owner_, [this] {
    onMainThread([this] { PrintStatus("App Open ad recorded an impression."); });
  });
  ad.onPaidEvent().subscribe(owner_, [this](const AdValue& value) {
    onMainThread([this, value] {
      // The library's own format, without a closing parenthesis.
      PrintStatus("App Open ad received a paid event. (currency: " + value.currencyCode +
                  ", value: " + std::to_string(value.value));
    });
  });
  isShowingAppOpenAd = true;
  // Shares ownership with appOpenAd: when a later load overwrites that pointer, the ad on screen
  // stays alive.
  shown_ = appOpenAd;
  ad.show();
}

void AdmobAppOpen::RequestAndLoadAppOpenAd() {
  if (setup_.logsRequests) {
    owner_.world().log().write("Requesting App Open ad.");
  }
  const std::optional<std::string> id = setup_.adUnitId();
  if (!id) {
    return;
  }
  AppOpenAd::load(MobileAds::of(owner_.world()), owner_, *id, setup_.orientation, CreateAdRequest(),
                  [this](std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
                    onMainThread([this, ad = std::move(ad), error = std::move(error)] {
                      OnAppOpenAdLoad(ad, error);
                    });
                  });
}

void AdmobAppOpen::OnAppOpenAdLoad(std::shared_ptr<AppOpenAd> ad,
                                   std::optional<LoadAdError> error) {
  // A failed load leaves the held ad and its expiry as they were.
  if (error || !ad) {
    PrintStatus("App Open ad failed to load with error: " +
                (error ? error->message : std::string("no ad")));
    return;
  }
  PrintStatus("App Open ad loaded. Please background the app and return.");
  appOpenAd = std::move(ad);
  appOpenExpireTime = owner_.world().device().localTime().plusSeconds(APPOPEN_TIMEOUT);
}

void AdmobAppOpen::PrintStatus(const std::string& message) const {
  owner_.world().log().write(message);
}

engine::ads::admob::AdRequest AdmobAppOpen::CreateAdRequest() {
  return {};
}

void AdmobAppOpen::dropAds() {
  isShowingAppOpenAd = false;
  for (std::shared_ptr<AppOpenAd>* ad : {&appOpenAd, &shown_}) {
    if (*ad) {
      (*ad)->destroy();
      ad->reset();
    }
  }
}

void AdmobAppOpen::onMainThread(std::function<void()> action) {
  MobileAds::of(owner_.world()).mainThread().post(owner_, std::move(action));
}

}  // namespace ads
