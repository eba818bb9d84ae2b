#pragma once

#include <cstdint>

#include "state/ClassWide.h"

// Class-wide values of the combat controller: type, name, program-start value. The score holds
// the kill points of the whole run and is never cleared by a level start.
#define STAGBOW_FIRE_BUTTON_VALUES(VALUE) \
  VALUE(std::int32_t, score, 0)           \
  VALUE(float, MAX_HEALTH, 0.0F)          \
  VALUE(bool, noWeaponSelected, true)     \
  VALUE(bool, swordSelected, false)       \
  VALUE(bool, bowSelected, false)         \
  VALUE(bool, enableHorse, false)         \
  VALUE(bool, getOn, false)               \
  VALUE(bool, getOff, true)               \
  VALUE(bool, playIdleNow, false)         \
  VALUE(bool, fireSelected, false)        \
  VALUE(bool, jump, false)                \
  VALUE(bool, fireClicked, false)

// FireButton derives from this so that every scene shares one copy; the movement controller,
// horse riding and HUD read them as FireButton::name.
struct FireButtonState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_FIRE_BUTTON_VALUES)
};

#undef STAGBOW_FIRE_BUTTON_VALUES
