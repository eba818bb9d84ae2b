#pragma once

#include <cstdint>

#include "state/ClassWide.h"

// Class-wide values of the in-level HUD (GamePlay): type, name, program-start value. isPause
// also stops the animals' damage. Its score and isPause are separate from the members of the
// same name in FireButton and GameController.
#define STAGBOW_GAME_PLAY_VALUES(VALUE) \
  VALUE(std::int32_t, score, 0)         \
  VALUE(bool, isPause, false)           \
  VALUE(bool, isHideCrossOver, false)   \
  VALUE(float, playerHealth, 1000.0F)   \
  VALUE(bool, isReadarShow, false)      \
  VALUE(bool, isTextureFireZoom, false) \
  VALUE(bool, isRedarShowing, false)

struct GamePlayState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_GAME_PLAY_VALUES)
};

#undef STAGBOW_GAME_PLAY_VALUES
