/*
 * Drives the AppLovin MAX banner by ad-unit id and mirrors its load events in
 * isBannerLoadedAppLovin. LoadAppLovinBanner subscribes the handlers on its first call and then
 * asks the library to create the banner; showing and hiding only pass on the id. No banner object
 * is held here, so the id found in AddsIdsAll at each call is the sole link to the banner. The
 * handlers run straight from the library's events, without the posting step that the AdMob adapter
 * uses.
 */
#include "ads/banner/AppLovinAddBannerCall.h"

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

using engine::ads::applovin::AdInfo;
using engine::ads::applovin::ErrorInfo;
using engine::ads::applovin::MaxSdk;

const bool kRegistered = engine::registerComponent<AppLovinAddBannerCall>();

}  // namespace

void AppLovinAddBannerCall::describe(engine::ComponentTypeBuilder<AppLovinAddBannerCall>& t) {
  t.name("AppLovinAddBannerCall")
      .field("isBannerLoadedAppLovin", &AppLovinAddBannerCall::isBannerLoadedAppLovin)
      .field("ApplovinBannerPosition", &AppLovinAddBannerCall::ApplovinBannerPosition,
             {"TopLeft", "TopCenter", "TopRight", "Centered", "CenterLeft", "CenterRight",
              "BottomLeft", "BottomCenter", "BottomRight"})
      .operation("LoadAppLovinBanner", &AppLovinAddBannerCall::LoadAppLovinBanner)
      .operation("ShowAppLovinBanner", &AppLovinAddBannerCall::ShowAppLovinBanner)
      .operation("HideAppLovinBanner", &AppLovinAddBannerCall::HideAppLovinBanner);
}

void AppLovinAddBannerCall::LoadAppLovinBanner() {
  MaxSdk& max = MaxSdk::of(world());
  // The event lists are process-wide and keep every handler: subscribed once, so that a
  // second load does not make each event heard twice.
  if (!subscribed_) {
    // Set before the identifiers are looked up, so a first load that finds none still leaves the
    // handlers subscribed. A later load then goes straight on to the look-up and the creation.
    subscribed_ = true;
    MaxSdk::BannerEvents& events = max.banner();
    events.onAdLoadedEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnBannerAdLoadedEvent(id, info);
    });
    events.onAdLoadFailedEvent.subscribe(
        *this, [this](const std::string& id, const ErrorInfo& e) { OnBannerAdFailedEvent(id, e); });
    events.onAdClickedEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnBannerAdClickedEvent(id, info);
    });
    events.onAdRevenuePaidEvent.subscribe(*this, [this](const std::string& id, const AdInfo& info) {
      OnBannerAdRevenuePaidEvent(id, info);
    });
  }
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  // Comes after the subscriptions, so that the handlers are in place when the banner's first load
  // reports back.
  max.createBanner(ids->AppLovinBannerID, ApplovinBannerPosition);
}

void AppLovinAddBannerCall::ShowAppLovinBanner() {
  // Looks the id up again instead of remembering the one used for creation. The loaded flag is not
  // checked here; AdCallScriptBannerAll tests it before calling.
  if (const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this)) {
    MaxSdk::of(world()).showBanner(ids->AppLovinBannerID);
  } else {
    ads::logMissing(*this, "AddsIdsAll");
  }
}

void AppLovinAddBannerCall::HideAppLovinBanner() {
  if (const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this)) {
    MaxSdk::of(world()).hideBanner(ids->AppLovinBannerID);
  } else {
    ads::logMissing(*this, "AddsIdsAll");
  }
}

void AppLovinAddBannerCall::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/,
                                                  const AdInfo& /*adInfo*/) {
  world().log().write("Banner ad loaded");
  // The flag follows the latest report: a failure clears it, and a later successful reload by the
  // library sets it again without another call to LoadAppLovinBanner.
  isBannerLoadedAppLovin = true;
}

void AppLovinAddBannerCall::OnBannerAdFailedEvent(const std::string& /*adUnitId*/,
                                                  const ErrorInfo& errorInfo) {
  world().log().write(std::string("Banner ad failed to load with error code: ") +
                      engine::ads::applovin::errorCodeName(errorInfo.code));
  isBannerLoadedAppLovin = false;
}

void AppLovinAddBannerCall::OnBannerAdClickedEvent(const std::string& /*adUnitId*/,
                                                   const AdInfo& /*adInfo*/) {
  world().log().write("Banner ad clicked");
}

void AppLovinAddBannerCall::OnBannerAdRevenuePaidEvent(const std::string& /*adUnitId*/,
                                                       const AdInfo& /*adInfo*/) {
  world().log().write("Banner ad revenue paid");
}
