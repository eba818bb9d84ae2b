#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// The last level's clear screen: stores "level5cleared"; offers the start scene and the
// maker's other games.
class LastLevel : public LevelClearWatcher, public LevelClearState<LevelWatcher::kLastLevel> {
 public:
  LastLevel();

  static void describe(engine::ComponentTypeBuilder<LastLevel>& t);
};
