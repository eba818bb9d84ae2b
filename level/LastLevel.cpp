/*
 * Registers the last level's watcher and gives the shared base its rule and flags; the base does
 * the screen's work.
 */
#include "level/LastLevel.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<LastLevel>();

}  // namespace

LastLevel::LastLevel()
    : LevelClearWatcher(level::watcherRule(LevelWatcher::kLastLevel), isLevel2, goToNext1) {}

void LastLevel::describe(engine::ComponentTypeBuilder<LastLevel>& t) {
  t.name(std::string(level::watcherRule(LevelWatcher::kLastLevel).className));
  describeFields(t);
  // Registered only here, since no other rule has the more-games button that reads it.
  t.template field<std::shared_ptr<const engine::Settings>>("linkSettings",
                                                            &LastLevel::linkSettings)
      .check(&LastLevel::checkLinks);
}
