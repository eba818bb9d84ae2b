/*
 * Picks which ad network gets to show an interstitial and offers two ways to change the scene. A
 * show request reads the Amazon flag from the identifiers on the same object, draws one of two
 * orders and asks the adapters in turn until one reports a loaded ad. The adapters' public flags
 * are the one thing the choice rests on; loading and reloading stay with them. The scene changes
 * are independent of the ads.
 */
#include "ads/interstitial/AdCallScriptsInterstitialAll.h"

#include <array>

#include "ads/common/AdLookup.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/interstitial/AdmobAddInstertialCall.h"
#include "ads/interstitial/AppLovinAddInstertialCall.h"
#include "ads/interstitial/AsyncOperationProgressExample.h"
#include "ads/interstitial/OrviaAddInstertialCall.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<AdCallScriptsInterstitialAll>();

enum class Network { AdMob, AppLovin, Orvia };
using Order = std::array<Network, 3>;

// By the Amazon flag, then by the draw (0 or 1).
constexpr Order kOrders[2][2] = {
    {{Network::Orvia, Network::AdMob, Network::AppLovin},
     {Network::AdMob, Network::Orvia, Network::AppLovin}},
    {{Network::AdMob, Network::AppLovin, Network::Orvia},
     {Network::AppLovin, Network::AdMob, Network::Orvia}},
};

// Shows the network's interstitial when its adapter's flag is set; true when it tried.
bool showIfLoaded(const engine::SceneObject& holder, Network network) {
  switch (network) {
    case Network::AdMob:
      // A missing adapter and a cleared flag count the same: the walk goes on to the next network.
      // Once the flag is set the walk ends here, whatever the adapter's own check then decides.
      if (auto a = holder.getComponentInChildren<AdmobAddInstertialCall>();
          a && a->isAdmobAddloaded) {
        a->ShowInstersialAdmob();
        return true;
      }
      return false;
    case Network::AppLovin:
      if (auto a = holder.getComponentInChildren<AppLovinAddInstertialCall>();
          a && a->isAppLovinAddloaded) {
        a->ShowApLovinInterstitial();
        return true;
      }
      return false;
    case Network::Orvia:
      if (auto a = holder.getComponentInChildren<OrviaAddInstertialCall>();
          a && a->isOrviaAddloaded) {
        a->ShowInstersialOrviaAd();
        return true;
      }
      return false;
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return false;
}

}  // namespace

void AdCallScriptsInterstitialAll::describe(
    engine::ComponentTypeBuilder<AdCallScriptsInterstitialAll>& t) {
  t.name("AdCallScriptsInterstitialAll")
      .field("loadingBarPanel", &AdCallScriptsInterstitialAll::loadingBarPanel)
      .field("CallingCode", &AdCallScriptsInterstitialAll::CallingCode)
      .field("YourNotes", &AdCallScriptsInterstitialAll::YourNotes)
      .operation("ShowAllInterstitialAds", &AdCallScriptsInterstitialAll::ShowAllInterstitialAds)
      .operation("OpenNextSceneAsync", &AdCallScriptsInterstitialAll::OpenNextSceneAsync)
      .operation("openNextSceneNormal", &AdCallScriptsInterstitialAll::openNextSceneNormal);
}

void AdCallScriptsInterstitialAll::ShowAllInterstitialAds() {
  // Without the identifiers there is no Amazon flag to choose an order by, so the request ends
  // with a log line.
  const engine::Ref<AddsIdsAll> ids = object().getComponent<AddsIdsAll>();
  if (!ids) {
    ads::logMissing(*this, "AddsIdsAll");
    return;
  }
  // The upper bound is exclusive, so r is 0 or 1 and stays within a row of kOrders.
  const int r = world().random().range(0, 2);
  // The draw only swaps the first two networks; the last is fixed by the flag. With isAmazon set
  // and r = 1 the order is AppLovin, AdMob, Orvia: if AppLovin's flag is clear and AdMob's is set,
  // AdMob is asked to show and Orvia is not looked at.
  for (Network network : kOrders[ids->isAmazon ? 1 : 0][r]) {
    if (showIfLoaded(object(), network)) {
      return;
    }
  }
}

void AdCallScriptsInterstitialAll::OpenNextSceneAsync(const std::string& LevelName) {
  // Activation comes before the load because the panel's first becoming live is what schedules its
  // PlayNow. Without that, isPlayClick would stay false unless set by other means, and the load
  // would wait at 90 %.
  loadingBarPanel->setActive(true);
  engine::Ref<AsyncOperationProgressExample> panel =
      loadingBarPanel->getComponent<AsyncOperationProgressExample>();
  if (!panel) {
    ads::logMissing(*this, "AsyncOperationProgressExample on the loading panel");
    return;
  }
  panel->LoadButton(LevelName);
}

void AdCallScriptsInterstitialAll::openNextSceneNormal(const std::string& levelname) {
  world().loadScene(levelname);
}
