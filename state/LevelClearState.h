#pragma once

#include "state/ClassWide.h"

// Which level-clear watcher a set of values belongs to. Each watcher class derives from its own
// instantiation, e.g. `class PlayerFire4 : public engine::Behaviour,
// public LevelClearState<LevelWatcher::kPlayerFire4>`, so the seven sets never share storage.
// LevelClearState.cpp instantiates the seven sets, which enrols each one's reset.
enum class LevelWatcher {
  kPlayerfire2,  // playerfire2
  kPlayerfire3,  // playerfire3
  kPlayerFire4,  // PlayerFire4
  kPlayerFire5,  // PlayerFire5
  kPlayerFire6,  // PlayerFire6
  kPlayerFire7,  // PlayerFire7
  kLastLevel,    // LastLevel
};

// Class-wide values of one level-clear watcher: type, name, program-start value. goToNext1 is
// raised once the level's animals are all gone.
#define STAGBOW_LEVEL_CLEAR_VALUES(VALUE) \
  VALUE(bool, isLevel2Cleared, false)     \
  VALUE(bool, isLevel2, false)            \
  VALUE(bool, goToNext1, false)

template <LevelWatcher Watcher>
struct LevelClearState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_LEVEL_CLEAR_VALUES)
};

#undef STAGBOW_LEVEL_CLEAR_VALUES

extern template struct LevelClearState<LevelWatcher::kPlayerfire2>;
extern template struct LevelClearState<LevelWatcher::kPlayerfire3>;
extern template struct LevelClearState<LevelWatcher::kPlayerFire4>;
extern template struct LevelClearState<LevelWatcher::kPlayerFire5>;
extern template struct LevelClearState<LevelWatcher::kPlayerFire6>;
extern template struct LevelClearState<LevelWatcher::kPlayerFire7>;
extern template struct LevelClearState<LevelWatcher::kLastLevel>;
