#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 3's clear screen: stores "level3cleared"; next goes to build index 5 (level 4).
class PlayerFire4 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerFire4> {
 public:
  PlayerFire4();

  static void describe(engine::ComponentTypeBuilder<PlayerFire4>& t);
};
