/*
 * Keeps the differences between the level-clear watchers as data, one row per watcher, so that
 * shared code can look up its rule instead of branching on the level. watcherRule() searches the
 * table that watcherRules() holds for the life of the program. Apart from that, moreGamesUrl()
 * builds a store link from two settings and refuses bad ones by throwing.
 */
#include "level/WatcherFamily.h"

#include <stdexcept>

#include "engine/assets/Settings.h"
#include "engine/core/Url.h"
#include "state/Scenes.h"

namespace level {
namespace {

// Fills nextScene in the row that goes by name, whose target is nextSceneName instead.
constexpr int kNoScene = -1;

}  // namespace

const std::array<WatcherRule, 7>& watcherRules() {
  using enum ClearButtons;
  // The values are positional and follow the member order of WatcherRule, so reordering its
  // members means changing every row.
  static const std::array<WatcherRule, 7> kRules = {{
      {LevelWatcher::kPlayerfire2,
       "playerfire2",
       1,
       true,
       NextByIndex,
       Scenes::kPlayerfire2Next,
       {},
       0,
       true,
       false},
      {LevelWatcher::kPlayerfire3,
       "playerfire3",
       2,
       true,
       NextByIndex,
       Scenes::kPlayerfire3Next,
       {},
       0,
       true,
       true},
      {LevelWatcher::kPlayerFire4,
       "PlayerFire4",
       3,
       false,
       NextByIndex,
       Scenes::kPlayerFire4Next,
       {},
       0,
       false,
       true},
      {LevelWatcher::kPlayerFire5,
       "PlayerFire5",
       4,
       false,
       NextByIndex,
       Scenes::kPlayerFire5Next,
       {},
       0,
       false,
       true},
      {LevelWatcher::kPlayerFire6,
       "PlayerFire6",
       5,
       false,
       NextByIndex,
       Scenes::kPlayerFire6Next,
       {},
       0,
       false,
       true},
      {LevelWatcher::kPlayerFire7, "PlayerFire7", 5, false, NextByName, kNoScene,
       Scenes::kPlayerFire7Next, 2, false, true},
      {LevelWatcher::kLastLevel,
       "LastLevel",
       5,
       false,
       MenuAndMoreGames,
       Scenes::kLastLevelClear,
       {},
       0,
       false,
       true},
  }};
  return kRules;
}

// Matches on the watcher field, so the order of the rows does not matter. A watcher without a row
// throws.
const WatcherRule& watcherRule(LevelWatcher watcher) {
  for (const WatcherRule& rule : watcherRules()) {
    if (rule.watcher == watcher) {
      return rule;
    }
  }
  throw std::out_of_range("no rule for this level-clear watcher");
}

std::string moreGamesUrl(const engine::Settings& settings) {
  const std::string& host = settings.text(kStoreHostSetting);
  const std::string& developer = settings.text(kDeveloperNameSetting);
  if (!engine::isHostName(host)) {
    throw std::invalid_argument(settings.refusal(kStoreHostSetting, "must be a host name"));
  }
  if (developer.empty()) {
    throw std::invalid_argument(settings.refusal(kDeveloperNameSetting, "must not be empty"));
  }
  // The host goes in as it is, hence the check above; the name is escaped because a raw & in it
  // would end the id parameter.
  return "https://" + host + "/store/apps/developer?id=" + engine::escapeQueryComponent(developer) +
         "&hl=en";
}

}  // namespace level
