/*
 * Ties the shared clear screen to the one rule that loads its next scene by name, with button
 * style 2.
 */
#include "level/PlayerFire7.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<PlayerFire7>();

}  // namespace

PlayerFire7::PlayerFire7()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerFire7), isLevel2, goToNext1) {}

void PlayerFire7::describe(engine::ComponentTypeBuilder<PlayerFire7>& t) {
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerFire7).className));
  // Adds the fields common to the watchers.
  describeFields(t);
}
