#pragma once

#include <stdexcept>
#include <string_view>

#include "state/SceneTarget.h"

// Every scene the program loads, by build index or by name, named after the control that loads
// it. Which content sits at each index is set by the build; these are the indices it must honour.
struct Scenes {
  // Where the app begins; the splash, the internet gate and the first banner act only here.
  static constexpr int kStartScene = 0;
  static constexpr int kMenuScene = 1;
  static constexpr std::string_view kGameLevels = "GameLevels";
  static constexpr std::string_view kLevel5Demo = "Level5Demo";

  // Startup: the splash and the internet gate both lead to the menu.
  static constexpr int kAfterSplash = kMenuScene;

  // In-level HUD: the menu buttons of the pause dialog and of the game-over screen.
  static constexpr int kHudMenuButton = kMenuScene;

  // The hunting levels 1 to 5 sit at build indices 2 to 6; the sixth, "Level5Demo", is reached
  // by name, from the fifth level's clear screen and from the menus' sixth level.
  static constexpr int kFirstLevelScene = 2;

  // Main menu. Each page's play button opens the level its picture shows (the first page's
  // level 1, not the menu itself); the sixth page opens the sixth level, "Level5Demo", which
  // has a name in the build but no index of the hunting levels.
  static constexpr int kMainMenuHome = kStartScene;
  static constexpr int kMainMenuFirstPagePlay = kFirstLevelScene;
  static constexpr int kMainMenuFirstLevelPlay = 2;
  static constexpr int kMainMenuLastLevelPlay = 6;

  // Scene loaded by the main menu's play button of `level` (2..6), the same scenes the level
  // selection opens.
  static constexpr SceneTarget mainMenuLevelPlay(int level) {
    if (level < kMainMenuFirstLevelPlay || level > kMainMenuLastLevelPlay) {
      throw std::out_of_range("the main menu has no play button for this level");
    }
    return levelSelectionLevel(level);
  }

  // Level selection and character selection.
  static constexpr int kLevelSelectionBack = kMenuScene;
  static constexpr int kLevelSelectionLevels = 6;
  static constexpr std::string_view kCharacterSelectionSelect = kGameLevels;

  // Scene loaded by the level selection's button of `level` (1..6): each level its own scene,
  // the sixth by its name, as level 5's clear screen opens it.
  static constexpr SceneTarget levelSelectionLevel(int level) {
    if (level < 1 || level > kLevelSelectionLevels) {
      throw std::out_of_range("the level selection has no button for this level");
    }
    if (level == kLevelSelectionLevels) {
      return SceneTarget::byName(kLevel5Demo);
    }
    return SceneTarget::byIndex(kFirstLevelScene + level - 1);
  }

  // Level-clear screens: each watcher's next-level button, and LastLevel's way back to the start.
  // Each goes on to the scene after the level it clears (playerfire2 sits in level 1 at index 2,
  // PlayerFire4 in level 3 at 4, PlayerFire5 in level 4 at 5), never back into the same one.
  static constexpr int kPlayerfire2Next = 3;
  static constexpr int kPlayerfire3Next = 4;
  static constexpr int kPlayerFire4Next = 5;
  static constexpr int kPlayerFire5Next = 6;
  static constexpr int kPlayerFire6Next = 6;
  static constexpr std::string_view kPlayerFire7Next = kLevel5Demo;
  static constexpr int kLastLevelClear = kStartScene;

  // Scenes opened directly by the privacy canvas, the ad test modes and the banner caller.
  static constexpr int kPrivacyCanvasRewardedScene = 2;
  static constexpr int kTestModesRewardedScene = 2;
  static constexpr int kBannerRewardedScene = 3;
};
