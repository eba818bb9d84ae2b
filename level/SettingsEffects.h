#pragma once

#include "state/PlayerSettings.h"

namespace engine {
class World;
}  // namespace engine

// Puts the player's settings into effect in the scene now live: the touch pad's sensitivity
// and inverted look, the on-screen controls and the combat controller's touch areas mirrored
// for left-handed play, and the graphics quality. The sound switch is the level's set-up's
// and the settings screen's own. With the defaults it leaves everything as content has it.
class SettingsEffects {
 public:
  SettingsEffects() = delete;

  static void apply(engine::World& world, const PlayerSettings& settings);
};
