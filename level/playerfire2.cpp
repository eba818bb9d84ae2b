/*
 * Links level 1's rule, with interstitials at clear and after next, to the shared clear screen.
 */
#include "level/playerfire2.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<playerfire2>();

}  // namespace

// The flags are class-wide, so they exist before any watcher.
playerfire2::playerfire2()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerfire2), isLevel2, goToNext1) {}

void playerfire2::describe(engine::ComponentTypeBuilder<playerfire2>& t) {
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerfire2).className));
  describeFields(t);
}
