/*
 * Creates AdMob banner views and turns their events into the isBannerLoadedAdmob flag.
 * RequestBanner settles the ad-unit id, replaces the view, gives it a number, subscribes the
 * handlers and only then starts the load. Each event is posted to the main thread together with
 * its view's number, and the handler runs only if that number is still the latest. A loaded banner
 * is hidden at once and waits for ShowBannerAdmob.
 */
#include "ads/banner/AdmobAddBannerCall.h"

#include <string>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

using engine::ads::admob::AdSize;

const bool kRegistered = engine::registerComponent<AdmobAddBannerCall>();

}  // namespace

void AdmobAddBannerCall::describe(engine::ComponentTypeBuilder<AdmobAddBannerCall>& t) {
  t.name("AdmobAddBannerCall")
      .field("AdmobBannerPosition", &AdmobAddBannerCall::AdmobBannerPosition,
             {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"})
      .field("isBannerLoadedAdmob", &AdmobAddBannerCall::isBannerLoadedAdmob)
      .operation("LoadBannerAdmob", &AdmobAddBannerCall::LoadBannerAdmob)
      .operation("ShowBannerAdmob", &AdmobAddBannerCall::ShowBannerAdmob)
      .operation("HideBannerAdmob", &AdmobAddBannerCall::HideBannerAdmob)
      .operation("DestroyBannerAdmob", &AdmobAddBannerCall::DestroyBannerAdmob);
  // The library's sizes by name: the smart banner spans the screen's width.
  t.type().addField({"BannerAdSize", [](engine::Component& c, engine::FieldReader& r) {
                       // The size is not bound as a plain member but read by name: index 0,
                       // "SmartBanner", gives the smart banner, and the other choice gives the
                       // standard one.
                       static_cast<AdmobAddBannerCall&>(c).BannerAdSize =
                           r.readChoice({"SmartBanner", "Banner"}) == 0 ? AdSize::smartBanner()
                                                                        : AdSize::banner();
                     }});
}

void AdmobAddBannerCall::LoadBannerAdmob() {
  RequestBanner();
}

void AdmobAddBannerCall::RequestBanner() {
  std::string adUnitId = ads::kAdmobSampleBannerId;
  // With test ads the sample id stands and no AddsIdsAll is needed. Live ads require one, and
  // without it the method returns before touching the current view, so an existing banner
  // survives.
  if (!ads::testAdsWanted(ads::testModesAbove(*this))) {
    const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
    if (!ids) {
      ads::logMissing(*this, "AddsIdsAll");
      return;
    }
    adUnitId = ids->AdmobBannerID;
  }
  if (bannerView) {
    bannerView->destroy();
  }
  auto& admob = engine::ads::admob::MobileAds::of(world());
  bannerView = std::make_unique<engine::ads::admob::BannerView>(admob, adUnitId, BannerAdSize,
                                                                AdmobBannerPosition);
  // The number is captured by value in the handlers below. The first view is 1; a second request
  // makes views_ 2, so a late event of view 1 no longer matches and is dropped.
  const int view = ++views_;
  bannerView->onAdLoaded().subscribe(
      *this, [this, view] { onMainThread(view, &AdmobAddBannerCall::HandleOnAdLoaded); });
  bannerView->onAdFailedToLoad().subscribe(*this, [this, view](const auto& /*error*/) {
    onMainThread(view, &AdmobAddBannerCall::HandleOnAdFailedToLoad);
  });
  bannerView->onAdOpening().subscribe(
      *this, [this, view] { onMainThread(view, &AdmobAddBannerCall::HandleOnAdOpened); });
  bannerView->onAdClosed().subscribe(
      *this, [this, view] { onMainThread(view, &AdmobAddBannerCall::HandleOnAdClosed); });
  bannerView->loadAd(CreateAdRequest());
}

engine::ads::admob::AdRequest AdmobAddBannerCall::CreateAdRequest() const {
  return {{"game"}};
}

void AdmobAddBannerCall::onMainThread(int view, void (AdmobAddBannerCall::*handler)()) {
  engine::ads::admob::MobileAds::of(world()).mainThread().post(*this, [this, view, handler] {
    // Compared when the posted action runs, not when the event is raised, because the view may be
    // replaced in between. This also keeps views_ read on the main thread only.
    if (view == views_) {
      (this->*handler)();
    }
  });
}

void AdmobAddBannerCall::ShowBannerAdmob() {
  if (!bannerView) {
    ads::logMissing(*this, "banner view");
    return;
  }
  bannerView->show();
}

void AdmobAddBannerCall::HideBannerAdmob() {
  if (isBannerLoadedAdmob && bannerView) {
    bannerView->hide();
  }
}

void AdmobAddBannerCall::DestroyBannerAdmob() {
  if (bannerView) {
    bannerView->destroy();
  }
}

void AdmobAddBannerCall::HandleOnAdLoaded() {
  world().log().write("HandleAdLoaded event received");
  isBannerLoadedAdmob = true;
  // The flag must be set before this call, since HideBannerAdmob does nothing while it is false.
  HideBannerAdmob();
}

void AdmobAddBannerCall::HandleOnAdFailedToLoad() {
  world().log().write("HandleFailedToReceiveAd event received with message: ");
  // With the flag down, HideBannerAdmob has no effect and a caller choosing by this flag passes
  // over AdMob.
  isBannerLoadedAdmob = false;
}

void AdmobAddBannerCall::HandleOnAdOpened() {
  world().log().write("HandleAdOpened event received");
}

void AdmobAddBannerCall::HandleOnAdClosed() {
  world().log().write("HandleAdClosed event received");
}

void AdmobAddBannerCall::HandleOnAdLeavingApplication() {
  world().log().write("HandleAdLeavingApplication event received");
}
