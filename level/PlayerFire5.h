#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 4's clear screen: stores "level4cleared"; next goes to build index 6 (level 5).
class PlayerFire5 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerFire5> {
 public:
  PlayerFire5();

  static void describe(engine::ComponentTypeBuilder<PlayerFire5>& t);
};
