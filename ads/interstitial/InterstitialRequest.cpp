/*
 * Lets a screen ask for an interstitial without depending on any ad class: it finds the ad object
 * and the orchestrator by name and invokes the operation by name too.
 */
#include "ads/interstitial/InterstitialRequest.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "startup/CheckInternetConnectionScript.h"

namespace ads {

void requestInterstitial(engine::World& world) {
  const engine::Ref<engine::SceneObject> holder = world.find(kAdObjectName);
  if (!holder) {
    return;
  }
  // Checked after the ad object, so a scene without one writes no offline line either.
  if (!CheckInternetConnectionScript::isInternetConnected(world)) {
    world.log().write(kOfflineNotice);
    return;
  }
  for (const auto& component : holder->components()) {
    auto* orchestrator = dynamic_cast<engine::Behaviour*>(component.get());
    // Only the first live component of that type is invoked; the return below ends the search.
    if (orchestrator != nullptr && orchestrator->alive() &&
        orchestrator->typeName() == kOrchestratorType) {
      // A failing orchestrator is logged under its own name; the caller's screen goes on.
      world.guarded(*orchestrator, kShowOperation, [&] { orchestrator->invoke(kShowOperation); });
      return;
    }
  }
}

}  // namespace ads
