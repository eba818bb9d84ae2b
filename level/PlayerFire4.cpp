/*
 * Binds level 3's rule, which asks for no interstitials, to the shared clear screen.
 */
#include "level/PlayerFire4.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<PlayerFire4>();

}  // namespace

PlayerFire4::PlayerFire4()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerFire4), isLevel2, goToNext1) {}

void PlayerFire4::describe(engine::ComponentTypeBuilder<PlayerFire4>& t) {
  // The name comes from the rule table, so the two cannot differ.
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerFire4).className));
  describeFields(t);
}
