#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 5's clear screen: stores "level5cleared"; next goes to build index 6.
class PlayerFire6 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerFire6> {
 public:
  PlayerFire6();

  static void describe(engine::ComponentTypeBuilder<PlayerFire6>& t);
};
