/*
 * Registers a plain data component with the engine and binds each of its members to a text name,
 * so that the identifiers can be entered as content instead of being compiled in.
 */
#include "ads/common/AddsIdsAll.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

// The constant exists for its initialiser: the type is registered as a side effect of static
// initialisation.
const bool kRegistered = engine::registerComponent<AddsIdsAll>();

}  // namespace

void AddsIdsAll::describe(engine::ComponentTypeBuilder<AddsIdsAll>& t) {
  // The keys repeat the members' spelling exactly, odd forms included; content stored under a key
  // stops matching once that key changes.
  t.name("AddsIdsAll")
      .field("isAmazon", &AddsIdsAll::isAmazon)
      .field("AdmobInterstitialID", &AddsIdsAll::AdmobInterstitialID)
      .field("AdmobBannerID", &AddsIdsAll::AdmobBannerID)
      .field("AdmobRewardedAdID", &AddsIdsAll::AdmobRewardedAdID)
      .field("AdmobAdOpen", &AddsIdsAll::AdmobAdOpen)
      .field("OrviaGameID", &AddsIdsAll::OrviaGameID)
      .field("OrviaInstertialPlacementID", &AddsIdsAll::OrviaInstertialPlacementID)
      .field("OrviaBannerPlacementID", &AddsIdsAll::OrviaBannerPlacementID)
      .field("OrviaRewardedPlacementID", &AddsIdsAll::OrviaRewardedPlacementID)
      .field("AppLovinSDKKey", &AddsIdsAll::AppLovinSDKKey)
      .field("AppLovinInstertialID", &AddsIdsAll::AppLovinInstertialID)
      .field("AppLovinBannerID", &AddsIdsAll::AppLovinBannerID)
      .field("AppLovinRewardedID", &AddsIdsAll::AppLovinRewardedID);
}
