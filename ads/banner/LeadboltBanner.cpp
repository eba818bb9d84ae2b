/*
 * Registers a component type that has a name but no fields, operations or behaviour.
 */
#include "ads/banner/LeadboltBanner.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<LeadboltBanner>();

}  // namespace

void LeadboltBanner::describe(engine::ComponentTypeBuilder<LeadboltBanner>& t) {
  t.name("LeadboltBanner");
}
