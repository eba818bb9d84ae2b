/*
 * Loads and shows one Orvia placement and answers the library's callbacks about it. Set-up copies
 * the placement id and asks for the first load, passing this object as the listener; onAdLoaded
 * then sets the flag that ShowRewardedAdOrvia consults. A completed show writes the status,
 * credits the reward and loads again, while a show request with no loaded ad can go on to the
 * AdMob adapter of the same object.
 */
#include "ads/rewarded/OrviaRewardedAdScript.h"

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/rewarded/AdmobRewardedAdScriptLegacy.h"
#include "ads/rewarded/RewardedAddsSettings.h"
#include "ads/rewarded/RewardedOutcome.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<OrviaRewardedAdScript>();

using engine::ads::orvia::CompletionState;
using engine::ads::orvia::LoadError;
using engine::ads::orvia::Orvia;
using engine::ads::orvia::ShowError;

}  // namespace

void OrviaRewardedAdScript::describe(engine::ComponentTypeBuilder<OrviaRewardedAdScript>& t) {
  t.name("OrviaRewardedAdScript")
      .operation("LoadRewardedAdOrvia", &OrviaRewardedAdScript::LoadRewardedAdOrvia)
      .operation("ShowRewardedAdOrvia", &OrviaRewardedAdScript::ShowRewardedAdOrvia);
}

void OrviaRewardedAdScript::setUp() {
  if (const engine::Ref<AddsIdsAll> ids = ads::idsOfAdObject(world())) {
    OrviaRewardedPlacementID = ids->OrviaRewardedPlacementID;
  } else {
    ads::logMissing(*this, "AddsIdsAll on the ad object");
  }
  // Called even when the ids are missing: the placement id is then still empty and the load
  // returns at once.
  LoadRewardedAdOrvia();
}

void OrviaRewardedAdScript::LoadRewardedAdOrvia() {
  // Without the ad object's placement there is nothing to load.
  if (OrviaRewardedPlacementID.empty()) {
    return;
  }
  // The adapter itself is the load listener, so the answer arrives in onAdLoaded or
  // onAdFailedToLoad.
  Orvia::of(world()).load(OrviaRewardedPlacementID, *this);
}

void OrviaRewardedAdScript::ShowRewardedAdOrvia() {
  if (isAddLoaded) {
    Orvia::of(world()).show(OrviaRewardedPlacementID, *this);
    LoadRewardedAdOrvia();
    return;
  }
  // In one-click mode the request travels down a chain: AdMob shows its own ad if loaded, and if
  // not it hands the request to AppLovin MAX under the same flag.
  if (RewardedAddsSettings::isRewardedAdsOneButtonClickStatic) {
    if (const engine::Ref<AdmobRewardedAdScriptLegacy> next =
            object().getComponent<AdmobRewardedAdScriptLegacy>()) {
      next->ShowRewardedAdAdmob();
    }
  }
}

void OrviaRewardedAdScript::onAdLoaded(const std::string& placementId) {
  world().log().write("Ad Loaded: " + placementId);
  // Only this adapter's own placement may set the flag, since ShowRewardedAdOrvia shows that
  // placement and no other.
  if (placementId == OrviaRewardedPlacementID) {
    isAddLoaded = true;
  }
}

void OrviaRewardedAdScript::onAdFailedToLoad(const std::string& placementId, LoadError error,
                                             const std::string& message) {
  world().log().write("Error loading Ad Unit " + placementId + ": " +
                      engine::ads::orvia::errorName(error) + " - " + message);
  // With the flag down, the next show request takes the one-click path instead of calling the
  // library. No new load is asked for here.
  isAddLoaded = false;
}

void OrviaRewardedAdScript::onShowFailure(const std::string& placementId, ShowError error,
                                          const std::string& message) {
  world().log().write("Error showing Ad Unit " + placementId + ": " +
                      engine::ads::orvia::errorName(error) + " - " + message);
  ads::writeRewardedStatus(*this, ads::kStatusOrvia, ads::kUserFailed);
}

void OrviaRewardedAdScript::onShowStart(const std::string& /*placementId*/) {}

void OrviaRewardedAdScript::onShowClick(const std::string& /*placementId*/) {}

void OrviaRewardedAdScript::onShowComplete(const std::string& placementId, CompletionState state) {
  // A completion for another placement must not credit a reward here.
  if (placementId != OrviaRewardedPlacementID) {
    return;
  }
  if (state == CompletionState::Completed) {
    world().log().write("Orvia Ads Rewarded Ad Completed");
    ads::writeRewardedStatus(*this, ads::kStatusOrvia, ads::kUserRewarded);
    // The credit depends on the Completed state; a skipped ad only changes the status text, and a
    // state other than these two does nothing.
    ads::creditReward(*this);
    LoadRewardedAdOrvia();
  } else if (state == CompletionState::Skipped) {
    ads::writeRewardedStatus(*this, ads::kStatusOrvia, ads::kUserSkip);
  }
}
