/*
 * Turns a scene button's request into a show call on a rewarded adapter of the same object. The
 * adapters are looked up at each call, so nothing is cached and one added or removed later is
 * taken into account. The show calls return nothing, so this class does not learn whether an ad
 * appeared; any move to another network is made by the adapters themselves.
 */
#include "ads/rewarded/RewardedAdCallScriptAll.h"

#include "ads/rewarded/AdmobRewardedAdScriptLegacy.h"
#include "ads/rewarded/AppLovinRewardedAdScript.h"
#include "ads/rewarded/OrviaRewardedAdScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<RewardedAdCallScriptAll>();

}  // namespace

void RewardedAdCallScriptAll::describe(engine::ComponentTypeBuilder<RewardedAdCallScriptAll>& t) {
  t.name("RewardedAdCallScriptAll")
      .field("CallingCodeOnOneButton", &RewardedAdCallScriptAll::CallingCodeOnOneButton)
      .field("ReadThis", &RewardedAdCallScriptAll::ReadThis)
      .field("CallingCodeSperately", &RewardedAdCallScriptAll::CallingCodeSperately)
      .operation("ShowAllRewardedAdsRespectively",
                 &RewardedAdCallScriptAll::ShowAllRewardedAdsRespectively)
      .operation("OrviaRewardedAddShow", &RewardedAdCallScriptAll::OrviaRewardedAddShow)
      .operation("AppLovinRewardedAddShow", &RewardedAdCallScriptAll::AppLovinRewardedAddShow)
      .operation("ChartBoostRewardedAddShow", &RewardedAdCallScriptAll::ChartBoostRewardedAddShow)
      .operation("AdColonyRewardedAddShow", &RewardedAdCallScriptAll::AdColonyRewardedAddShow);
}

// The else-if chain calls one adapter at most. With Orvia and AdMob both present, only Orvia is
// called, and AdMob gets its turn only if Orvia has no loaded ad and one-click mode is on.
void RewardedAdCallScriptAll::ShowAllRewardedAdsRespectively() {
  if (const engine::Ref<OrviaRewardedAdScript> orvia =
          object().getComponent<OrviaRewardedAdScript>()) {
    orvia->ShowRewardedAdOrvia();
  } else if (const engine::Ref<AdmobRewardedAdScriptLegacy> admob =
                 object().getComponent<AdmobRewardedAdScriptLegacy>()) {
    admob->ShowRewardedAdAdmob();
  } else if (const engine::Ref<AppLovinRewardedAdScript> appLovin =
                 object().getComponent<AppLovinRewardedAdScript>()) {
    appLovin->ShowRewardedAdApplovin();
  } else {
    // Reached only when none of the three adapters is on the object, not when an adapter has no
    // ad.
    world().log().write(kNoAdapter);
  }
}

// Without the adapter this does nothing and logs nothing. With it, one-click mode can still carry
// the request on to AdMob, because that choice lies in the adapter.
void RewardedAdCallScriptAll::OrviaRewardedAddShow() {
  if (const engine::Ref<OrviaRewardedAdScript> orvia =
          object().getComponent<OrviaRewardedAdScript>()) {
    orvia->ShowRewardedAdOrvia();
  }
}

// Goes straight to AppLovin MAX, past the order used by ShowAllRewardedAdsRespectively.
void RewardedAdCallScriptAll::AppLovinRewardedAddShow() {
  if (const engine::Ref<AppLovinRewardedAdScript> appLovin =
          object().getComponent<AppLovinRewardedAdScript>()) {
    appLovin->ShowRewardedAdApplovin();
  }
}

void RewardedAdCallScriptAll::ChartBoostRewardedAddShow() {}

void RewardedAdCallScriptAll::AdColonyRewardedAddShow() {}
