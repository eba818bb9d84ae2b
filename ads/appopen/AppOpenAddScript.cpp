/*
 * Puts the shared app-open logic on a scene object as a component. The constructor hands that
 * logic its settings and a callback that picks the ad-unit id, and setUp connects it to the
 * library's app-state notices, which drive the requests and shows from then on.
 */
#include "ads/appopen/AppOpenAddScript.h"

#include <optional>
#include <string>

#include "ads/common/AdLookup.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<AppOpenAddScript>();

constexpr const char* kLiveAdUnitId = "unused";

}  // namespace

void AppOpenAddScript::describe(engine::ComponentTypeBuilder<AppOpenAddScript>& t) {
  t.name("AppOpenAddScript")
      .operation("RequestAndLoadAppOpenAd", &AppOpenAddScript::RequestAndLoadAppOpenAd)
      .operation("ShowAppOpenAd", &AppOpenAddScript::ShowAppOpenAd);
}

AppOpenAddScript::AppOpenAddScript()
    : appOpen_(*this, {false, engine::ads::admob::ScreenOrientation::Portrait,
                       [this]() -> std::optional<std::string> {
                         // Runs at each request, not at construction, so the switch's current
                         // value counts. Only this object is searched, not its ancestors, and
                         // without the component the sample id is used.
                         const bool test =
                             ads::testAdsWanted(object().getComponent<TestModesAllNetworks>());
                         return std::string(test ? ads::kAdmobSampleAppOpenId : kLiveAdUnitId);
                       }}) {}

void AppOpenAddScript::setUp() {
  engine::ads::admob::MobileAds::of(world()).appStateChanged().subscribe(
      *this, [this](engine::ads::admob::AppState state) { OnAppStateChanged(state); });
}
