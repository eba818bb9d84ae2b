#pragma once

#include "state/ClassWide.h"

// Class-wide values of the animal combat AI: type, name, program-start value. isAttacked drives
// the HUD's blood overlay.
#define STAGBOW_MARINE_TROOP_VALUES(VALUE) \
  VALUE(bool, isAttacked, false)           \
  VALUE(bool, isZombieHitPlayer, false)    \
  VALUE(bool, isEnemyHitDown, false)       \
  VALUE(bool, isAttck, false)              \
  VALUE(bool, isEnemyAttack, false)

// One copy serves every animal in the scene, so a flag raised by one animal is seen by all.
struct MarineTroopHitDownToRunState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_MARINE_TROOP_VALUES)
};

#undef STAGBOW_MARINE_TROOP_VALUES
