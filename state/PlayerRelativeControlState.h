#pragma once

#include "state/ClassWide.h"

// Class-wide value of the movement controller: the archer walks while myTimer is above 0 and
// runs once it has counted below 0.
#define STAGBOW_PLAYER_RELATIVE_CONTROL_VALUES(VALUE) VALUE(float, myTimer, 0.0F)

struct PlayerRelativeControlState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_PLAYER_RELATIVE_CONTROL_VALUES)
};

#undef STAGBOW_PLAYER_RELATIVE_CONTROL_VALUES
