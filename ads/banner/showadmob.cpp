/*
 * Registers a component type that has only a name; its one other method is empty.
 */
#include "ads/banner/showadmob.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<showadmob>();

}  // namespace

void showadmob::describe(engine::ComponentTypeBuilder<showadmob>& t) {
  t.name("showadmob");
}

void showadmob::addCallAll() {}
