#include "state/LevelClearState.h"

// The seven watchers' sets, each enrolled for the reset to program start.
template struct LevelClearState<LevelWatcher::kPlayerfire2>;
template struct LevelClearState<LevelWatcher::kPlayerfire3>;
template struct LevelClearState<LevelWatcher::kPlayerFire4>;
template struct LevelClearState<LevelWatcher::kPlayerFire5>;
template struct LevelClearState<LevelWatcher::kPlayerFire6>;
template struct LevelClearState<LevelWatcher::kPlayerFire7>;
template struct LevelClearState<LevelWatcher::kLastLevel>;
