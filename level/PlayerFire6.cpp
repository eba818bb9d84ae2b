/*
 * Connects one of the three rules that store level 5's key to the shared clear screen.
 */
#include "level/PlayerFire6.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<PlayerFire6>();

}  // namespace

PlayerFire6::PlayerFire6()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerFire6), isLevel2, goToNext1) {}

void PlayerFire6::describe(engine::ComponentTypeBuilder<PlayerFire6>& t) {
  // Read from the same rule the constructor uses.
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerFire6).className));
  describeFields(t);
}
