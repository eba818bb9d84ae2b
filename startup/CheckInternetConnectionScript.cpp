/*
 * Answers from the device's own status whether a network is within reach, and registers the
 * behaviour, which exposes no fields, for scenes.
 */
#include "startup/CheckInternetConnectionScript.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Device.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<CheckInternetConnectionScript>();

}  // namespace

void CheckInternetConnectionScript::describe(
    engine::ComponentTypeBuilder<CheckInternetConnectionScript>& t) {
  t.name("CheckInternetConnectionScript");
}

bool CheckInternetConnectionScript::isInternetConnected(engine::World& world) {
  // A reachable network does not show that a given server answers.
  return world.device().reachability() != engine::NetworkReachability::NotReachable;
}
