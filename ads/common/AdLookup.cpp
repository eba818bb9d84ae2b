/*
 * Finds the ad identifiers and test switches for the ad behaviours, either upwards from a
 * behaviour's own object or on the ad object found by name. Nothing is cached, and a missing
 * object or component comes back as an empty reference. The start-up check for adapters builds on
 * these look-ups, adding the internet check, the offline notice and the log line.
 */
#include "ads/common/AdLookup.h"

#include <string>

#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "ads/interstitial/InterstitialRequest.h"
#include "engine/gui/Text.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "startup/CheckInternetConnectionScript.h"

namespace ads {

namespace {

template <class T>
engine::Ref<T> onAdObject(engine::World& world) {
  const engine::Ref<engine::SceneObject> holder = world.find(kAdObjectName);
  return holder ? holder->getComponent<T>() : engine::Ref<T>{};
}

}  // namespace

engine::Ref<AddsIdsAll> idsAbove(const engine::Behaviour& user) {
  return user.object().getComponentInParent<AddsIdsAll>(true);
}

engine::Ref<TestModesAllNetworks> testModesAbove(const engine::Behaviour& user) {
  return user.object().getComponentInParent<TestModesAllNetworks>(true);
}

engine::Ref<AddsIdsAll> idsOfAdObject(engine::World& world) {
  return onAdObject<AddsIdsAll>(world);
}

engine::Ref<TestModesAllNetworks> testModesOfAdObject(engine::World& world) {
  return onAdObject<TestModesAllNetworks>(world);
}

bool testAdsWanted(const engine::Ref<TestModesAllNetworks>& modes) {
  // Live ads need a component that is present with isTestAdds false; a missing component or a true
  // switch both give test ads.
  return !modes || modes->isTestAdds;
}

engine::Ref<AddsIdsAll> idsToStartNetwork(const engine::Behaviour& adapter) {
  // Connectivity is checked first, so an offline adapter shows the notice and logs nothing about
  // identifiers, even if they are missing too.
  if (!CheckInternetConnectionScript::isInternetConnected(adapter.world())) {
    showOfflineNotice(adapter.world());
    return {};
  }
  engine::Ref<AddsIdsAll> ids = idsAbove(adapter);
  if (!ids) {
    logMissing(adapter, "AddsIdsAll");
  }
  return ids;
}

void showOfflineNotice(engine::World& world) {
  setTextOf(world, kOfflineDetailObject, kOfflineDetailText);
}

void setTextOf(engine::World& world, std::string_view objectName, std::string_view text) {
  const engine::Ref<engine::SceneObject> target = world.find(objectName);
  if (!target) {
    return;
  }
  if (const engine::Ref<engine::Text> label = target->getComponent<engine::Text>()) {
    label->text = std::string(text);
  }
}

void logMissing(const engine::Behaviour& user, std::string_view what) {
  user.world().log().write(user.typeName() + " on \"" + user.object().path() + "\": no " +
                           std::string(what) + " found");
}

}  // namespace ads
