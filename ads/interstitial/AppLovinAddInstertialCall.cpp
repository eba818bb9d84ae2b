/*
 * Connects the AppLovin MAX library to the orchestrator's loaded flag. setUp starts the library,
 * its initialised event leads to the interstitial subscriptions and the first load, and from then
 * on the events keep the cycle going: a result sets or clears the flag, a failure schedules
 * another attempt, and a hidden or undisplayable ad requests its successor. The subscriptions have
 * to be in place before the step whose outcome they report.
 */
#include "ads/interstitial/AppLovinAddInstertialCall.h"

#include <algorithm>
#include <string>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<AppLovinAddInstertialCall>();

using engine::ads::applovin::AdInfo;
using engine::ads::applovin::ErrorInfo;
using engine::ads::applovin::MaxSdk;

constexpr int kLongestWaitPower = 6;  // 2^6 = 64 s

}  // namespace

void AppLovinAddInstertialCall::describe(
    engine::ComponentTypeBuilder<AppLovinAddInstertialCall>& t) {
  t.name("AppLovinAddInstertialCall")
      .field("isAppLovinAddloaded", &AppLovinAddInstertialCall::isAppLovinAddloaded)
      .operation("InitializeAppLovinInstertial",
                 &AppLovinAddInstertialCall::InitializeAppLovinInstertial)
      .operation("LoadApLovinInterstitial", &AppLovinAddInstertialCall::LoadApLovinInterstitial)
      .operation("ShowApLovinInterstitial", &AppLovinAddInstertialCall::ShowApLovinInterstitial);
}

void AppLovinAddInstertialCall::setUp() {
  // A null result means that the network is not to be started; nothing is subscribed or loaded
  // then.
  const engine::Ref<AddsIdsAll> ids = ads::idsToStartNetwork(*this);
  if (!ids) {
    return;
  }
  MaxSdk& sdk = MaxSdk::of(world());
  // Subscription and key both come before initializeSdk: the first load hangs on this event, and
  // the library starts with the key it has been given.
  sdk.onSdkInitializedEvent().subscribe(
      *this, [this](const engine::ads::applovin::SdkConfiguration&) { OnSdkInitialized(); });
  sdk.setSdkKey(ids->AppLovinSDKKey);
  sdk.initializeSdk();
}

void AppLovinAddInstertialCall::OnSdkInitialized() {
  const engine::Ref<TestModesAllNetworks> modes = ads::testModesAbove(*this);
  // The switches are optional: without them the debugger stays closed. The interstitial is set up
  // in either case.
  if (modes && modes->ApplovinMediationTest) {
    MaxSdk::of(world()).showMediationDebugger();
  }
  InitializeAppLovinInstertial();
}

void AppLovinAddInstertialCall::InitializeAppLovinInstertial() {
  MaxSdk::InterstitialEvents& events = MaxSdk::of(world()).interstitial();
  // The handlers are attached before the load at the end, so the first result, good or bad,
  // already finds them.
  events.onAdLoadedEvent.subscribe(
      *this, [this](const std::string&, const AdInfo&) { OnInterstitialLoadedEvent(); });
  events.onAdLoadFailedEvent.subscribe(
      *this, [this](const std::string&, const ErrorInfo&) { OnInterstitialLoadFailedEvent(); });
  events.onAdDisplayedEvent.subscribe(
      *this, [this](const std::string&, const AdInfo&) { OnInterstitialDisplayedEvent(); });
  events.onAdClickedEvent.subscribe(
      *this, [this](const std::string&, const AdInfo&) { OnInterstitialClickedEvent(); });
  events.onAdHiddenEvent.subscribe(
      *this, [this](const std::string& id, const AdInfo&) { OnInterstitialHiddenEvent(id); });
  events.onAdDisplayFailedEvent.subscribe(
      *this, [this](const std::string& id, const ErrorInfo&, const AdInfo&) {
        OnInterstitialAdFailedToDisplayEvent(id);
      });
  LoadApLovinInterstitial();
}

void AppLovinAddInstertialCall::LoadApLovinInterstitial() {
  // The identifiers are looked up at each load, so a changed unit id counts from the next one. If
  // they are missing, nothing is requested, so no event follows that would schedule another
  // attempt.
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  MaxSdk::of(world()).loadInterstitial(ids->AppLovinInstertialID);
}

void AppLovinAddInstertialCall::ShowApLovinInterstitial() {
  const engine::Ref<AddsIdsAll> ids = ads::idsAbove(*this);
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  MaxSdk& sdk = MaxSdk::of(world());
  // Readiness is asked of the library for this unit, not taken from isAppLovinAddloaded, which
  // showing an ad does not clear.
  if (sdk.isInterstitialReady(ids->AppLovinInstertialID)) {
    sdk.showInterstitial(ids->AppLovinInstertialID);
  }
  LoadApLovinInterstitial();
}

void AppLovinAddInstertialCall::OnInterstitialLoadedEvent() {
  // The next failure after a success waits 2 s again, however long the wait had grown.
  retryAttempt = 0;
  isAppLovinAddloaded = true;
}

void AppLovinAddInstertialCall::OnInterstitialLoadFailedEvent() {
  isAppLovinAddloaded = false;
  ++retryAttempt;
  // The third failure in a row gives power 3 and 1 << 3 = 8 s; the tenth gives min(6, 10) = 6 and
  // 64 s. The cap also keeps the shift within the range of int as the count grows.
  const int power = std::min(kLongestWaitPower, retryAttempt);
  // The text is the operation name given in describe, so renaming the method means changing both.
  schedule("LoadApLovinInterstitial", static_cast<float>(1 << power));
}

// Display and click change no state: the next load hangs on the ad being hidden or failing to
// display.
void AppLovinAddInstertialCall::OnInterstitialDisplayedEvent() {}

void AppLovinAddInstertialCall::OnInterstitialClickedEvent() {}

void AppLovinAddInstertialCall::OnInterstitialHiddenEvent(const std::string& adUnitId) {
  // The event's own unit id is loaded again, so this path needs no identifiers component.
  MaxSdk::of(world()).loadInterstitial(adUnitId);
}

void AppLovinAddInstertialCall::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId) {
  // No hidden event can be counted on for an ad that did not appear, so the failure requests the
  // next one itself.
  MaxSdk::of(world()).loadInterstitial(adUnitId);
}
