/*
 * Links the Orvia library to the orchestrator's loaded flag by acting as the listener for
 * initialisation, loading and showing. setUp starts the library, completion requests the first ad,
 * and the load callbacks set or clear the flag. A new ad is requested by each show and by each
 * failed load, so the show callbacks have nothing to reload.
 */
#include "ads/interstitial/OrviaAddInstertialCall.h"

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<OrviaAddInstertialCall>();

using engine::ads::orvia::Orvia;

}  // namespace

void OrviaAddInstertialCall::describe(engine::ComponentTypeBuilder<OrviaAddInstertialCall>& t) {
  t.name("OrviaAddInstertialCall")
      .field("isOrviaAddloaded", &OrviaAddInstertialCall::isOrviaAddloaded)
      .operation("LoadOrviaInstersialAd", &OrviaAddInstertialCall::LoadOrviaInstersialAd)
      .operation("ShowInstersialOrviaAd", &OrviaAddInstertialCall::ShowInstersialOrviaAd);
}

void OrviaAddInstertialCall::setUp() {
  const engine::Ref<AddsIdsAll> ids = ads::idsToStartNetwork(*this);
  // Without identifiers to start with, the library is not initialised, and so no callback brings a
  // first load.
  if (!ids) {
    return;
  }
  // The test switch goes in with the initialisation; the load and show calls below pass only the
  // placement id. The last argument makes this object the listener for the outcome.
  Orvia::of(world()).initialize(ids->OrviaGameID, ads::testAdsWanted(ads::testModesAbove(*this)),
                                *this);
}

void OrviaAddInstertialCall::onInitializationComplete() {
  world().log().write("Orvia Ads initialization complete.");
  // The first load waits for this callback, since the library has to be initialised before it can
  // load.
  LoadOrviaInstersialAd();
}

void OrviaAddInstertialCall::onInitializationFailed(engine::ads::orvia::InitializationError error,
                                                    const std::string& message) {
  // Only logged: no load is requested, so isOrviaAddloaded keeps its initial false and the
  // orchestrator passes on to another network.
  world().log().write(std::string("Orvia Ads Initialization Failed: ") +
                      engine::ads::orvia::errorName(error) + " - " + message);
}

void OrviaAddInstertialCall::LoadOrviaInstersialAd() {
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  // The answer comes to this object, as onAdLoaded or onAdFailedToLoad.
  Orvia::of(world()).load(ids->OrviaInstertialPlacementID, *this);
}

void OrviaAddInstertialCall::ShowInstersialOrviaAd() {
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  // The loaded flag is not checked here; the orchestrator does that before calling. Called
  // directly, with no ad ready, the outcome is left to the library and its onShowFailure.
  Orvia::of(world()).show(ids->OrviaInstertialPlacementID, *this);
  // The next ad is requested right after the show call, without waiting for the ad to be
  // completed.
  LoadOrviaInstersialAd();
}

void OrviaAddInstertialCall::onAdLoaded(const std::string& /*placementId*/) {
  world().log().write("OrviaAddLoadedTrue");
  // The placement id is ignored because this adapter loads a single placement.
  isOrviaAddloaded = true;
}

void OrviaAddInstertialCall::onAdFailedToLoad(const std::string& placementId,
                                              engine::ads::orvia::LoadError error,
                                              const std::string& message) {
  world().log().write("Error loading Ad Unit: " + placementId + " - " +
                      engine::ads::orvia::errorName(error) + " - " + message);
  // Cleared before the new request: if a result were delivered within that call, clearing
  // afterwards would overwrite its true.
  isOrviaAddloaded = false;
  LoadOrviaInstersialAd();
}

void OrviaAddInstertialCall::onShowFailure(const std::string& placementId,
                                           engine::ads::orvia::ShowError error,
                                           const std::string& message) {
  // No reload here, because ShowInstersialOrviaAd has requested one already; a second would only
  // duplicate it.
  world().log().write("Error showing Ad Unit " + placementId + ": " +
                      engine::ads::orvia::errorName(error) + " - " + message);
}

// The listener callbacks from here on are empty because neither the flag nor the next load depends
// on how a show proceeds.
void OrviaAddInstertialCall::onShowStart(const std::string& /*placementId*/) {}

void OrviaAddInstertialCall::onShowClick(const std::string& /*placementId*/) {}

// The completion state is ignored: nothing in this adapter is granted for watching to the end.
void OrviaAddInstertialCall::onShowComplete(const std::string& /*placementId*/,
                                            engine::ads::orvia::CompletionState /*state*/) {}
