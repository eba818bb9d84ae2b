#pragma once

#include <cstdint>

#include "state/ClassWide.h"

// Class-wide values of the stage controller HUD (GameController): type, name, program-start
// value. isSnipper is the scope overlay. Its score and isPause are separate from the members of
// the same name in GamePlay and FireButton.
#define STAGBOW_GAME_CONTROLLER_VALUES(VALUE) \
  VALUE(bool, isPause, false)                 \
  VALUE(bool, stage1, false)                  \
  VALUE(bool, stage2, false)                  \
  VALUE(bool, stage3, false)                  \
  VALUE(bool, stage4, false)                  \
  VALUE(bool, stage5, false)                  \
  VALUE(bool, isSnipper, false)               \
  VALUE(std::int32_t, score, 0)

struct GameControllerState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_GAME_CONTROLLER_VALUES)
};

#undef STAGBOW_GAME_CONTROLLER_VALUES
