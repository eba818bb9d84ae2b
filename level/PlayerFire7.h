#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 5's clear screen (build index 6): stores "level5cleared"; next goes to the
// scene named "Level5Demo".
class PlayerFire7 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerFire7> {
 public:
  PlayerFire7();

  static void describe(engine::ComponentTypeBuilder<PlayerFire7>& t);
};
