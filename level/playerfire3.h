#pragma once

#include "engine/scene/ComponentType.h"
#include "level/LevelClearWatcher.h"
#include "state/LevelClearState.h"

// Level 2's clear screen: stores "level2cleared"; next goes to build index 4.
class playerfire3 : public LevelClearWatcher, public LevelClearState<LevelWatcher::kPlayerfire3> {
 public:
  playerfire3();

  static void describe(engine::ComponentTypeBuilder<playerfire3>& t);
};
