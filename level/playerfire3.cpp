/*
 * Joins level 2's rule to the shared clear screen; this rule both asks for interstitials and
 * stores its key again.
 */
#include "level/playerfire3.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<playerfire3>();

}  // namespace

playerfire3::playerfire3()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kPlayerfire3), isLevel2, goToNext1) {}

void playerfire3::describe(engine::ComponentTypeBuilder<playerfire3>& t) {
  // Must be a string of its own: className is a view.
  t.name(std::string(level::watcherRule(LevelWatcher::kPlayerfire3).className));
  describeFields(t);
}
