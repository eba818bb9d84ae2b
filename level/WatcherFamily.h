#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/LevelClearState.h"

namespace engine {
class Settings;
}

namespace level {

// What the clear screen offers beside replaying, or instead of it.
enum class ClearButtons {
  NextByIndex,      // replay, and a next button that loads a scene by build index
  NextByName,       // replay, and a next button that loads a scene by name
  MenuAndMoreGames  // the way back to the start scene and the maker's other games
};

// How the level-clear watchers of the levels differ; they share everything else.
struct WatcherRule {
  LevelWatcher watcher;
  std::string_view className;
  int clearedLevel;  // the level whose key the screen stores, 1 to 5
  bool adAtClear;    // an interstitial once per level load, when the level is first seen clear
  ClearButtons buttons;
  int nextScene;                   // NextByIndex; MenuAndMoreGames: the menu button's scene
  std::string_view nextSceneName;  // NextByName
  int nextStyle;                   // custom style of the next button
  bool adAfterNext;                // an interstitial after the next button starts its load
  bool storeAgain;                 // the key is stored, saved and logged again after the buttons
};

const std::array<WatcherRule, 7>& watcherRules();
const WatcherRule& watcherRule(LevelWatcher watcher);

// The maker's page in the app store, from the settings "storeHost" and "developerName":
// https://HOST/store/apps/developer?id=NAME&hl=en, the name percent-encoded. Throws
// std::invalid_argument when the host is not a plain host name or the name is empty.
std::string moreGamesUrl(const engine::Settings& settings);

inline constexpr const char* kStoreHostSetting = "storeHost";
inline constexpr const char* kDeveloperNameSetting = "developerName";

}  // namespace level
