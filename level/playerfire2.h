#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 1's clear screen: stores "level1cleared"; next goes to build index 3.
class playerfire2 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerfire2> {
 public:
  playerfire2();

  static void describe(engine::ComponentTypeBuilder<playerfire2>& t);
};
