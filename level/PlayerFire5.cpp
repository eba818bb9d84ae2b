/*
 * Sets up level 4's watcher from its rule; the shared base does the rest.
 */
#include "level/PlayerFire5.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

// Kept for its initialiser, which registers the class.
const bool kRegistered = engine::registerComponent<PlayerFire5>();

}  // namespace

PlayerFire5::PlayerFire5()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerFire5), isLevel2, goToNext1) {}

void PlayerFire5::describe(engine::ComponentTypeBuilder<PlayerFire5>& t) {
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerFire5).className));
  describeFields(t);
}
