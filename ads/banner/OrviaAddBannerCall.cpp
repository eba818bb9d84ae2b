/*
 * Loads, shows and hides the Orvia banner and keeps isBannerLoadedOrvia in step with the load
 * callbacks. Loading and showing look up the placement id at each call and stop with a log line
 * when no AddsIdsAll is found. An error leads back into LoadOrviaBanner, so loading repeats until
 * it succeeds.
 */
#include "ads/banner/OrviaAddBannerCall.h"

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

using engine::ads::orvia::Orvia;

const bool kRegistered = engine::registerComponent<OrviaAddBannerCall>();

}  // namespace

void OrviaAddBannerCall::describe(engine::ComponentTypeBuilder<OrviaAddBannerCall>& t) {
  t.name("OrviaAddBannerCall")
      .field("isBannerLoadedOrvia", &OrviaAddBannerCall::isBannerLoadedOrvia)
      .field("OrviaBannerPosition", &OrviaAddBannerCall::OrviaBannerPosition,
             {"TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight",
              "Center"})
      .operation("LoadOrviaBanner", &OrviaAddBannerCall::LoadOrviaBanner)
      .operation("ShowOrviaBanner", &OrviaAddBannerCall::ShowOrviaBanner)
      .operation("HideOrviaBanner", &OrviaAddBannerCall::HideOrviaBanner);
}

void OrviaAddBannerCall::LoadOrviaBanner() {
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  Orvia& orvia = Orvia::of(world());
  // The position is set on the library, not passed with the request, so it is set before the load
  // begins.
  orvia.setBannerPosition(OrviaBannerPosition);
  orvia.loadBanner(ids->OrviaBannerPlacementID, *this,
                   {[this] { OnBannerLoaded(); },
                    [this](const std::string& message) { OnBannerError(message); }});
}

void OrviaAddBannerCall::ShowOrviaBanner() {
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  // Clicked, hidden and shown: the banner needs nothing done on any of them.
  Orvia::of(world()).showBanner(ids->OrviaBannerPlacementID, *this, {[] {}, [] {}, [] {}});
}

void OrviaAddBannerCall::HideOrviaBanner() {
  // Takes no placement id, as the library has a single banner, and so works even without
  // AddsIdsAll.
  Orvia::of(world()).hideBanner();
}

void OrviaAddBannerCall::OnBannerLoaded() {
  world().log().write("Banner loaded");
  isBannerLoadedOrvia = true;
}

void OrviaAddBannerCall::OnBannerError(const std::string& message) {
  world().log().write("Banner Error: " + message);
  isBannerLoadedOrvia = false;
  // The flag is cleared first, so the banner counts as not loaded during the retry. If AddsIdsAll
  // has gone by now, the load returns early and the retries end.
  LoadOrviaBanner();
}
