#include "state/GameState.h"

#include "state/CheckMemoryDeviceState.h"
#include "state/FireButtonState.h"
#include "state/GameControllerState.h"
#include "state/GamePlayState.h"
#include "state/LevelClearState.h"
#include "state/MarineTroopHitDownToRunState.h"
#include "state/PlayerRelativeControlState.h"
#include "state/RewardedAddsSettingsState.h"
#include "state/RotationConstraintState.h"

void GameState::resetToProgramStart() {
  FireButtonState::reset();
  GamePlayState::reset();
  MarineTroopHitDownToRunState::reset();
  GameControllerState::reset();
  PlayerRelativeControlState::reset();
  LevelClearState<LevelWatcher::kPlayerfire2>::reset();
  LevelClearState<LevelWatcher::kPlayerfire3>::reset();
  LevelClearState<LevelWatcher::kPlayerFire4>::reset();
  LevelClearState<LevelWatcher::kPlayerFire5>::reset();
  LevelClearState<LevelWatcher::kPlayerFire6>::reset();
  LevelClearState<LevelWatcher::kPlayerFire7>::reset();
  LevelClearState<LevelWatcher::kLastLevel>::reset();
  CheckMemoryDeviceState::reset();
  RewardedAddsSettingsState::reset();
  RotationConstraintState::reset();
}
