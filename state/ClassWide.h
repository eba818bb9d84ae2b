#pragma once

#include "state/GameState.h"

// A class-wide value is a plain static member of a game class: one copy for the whole run, kept
// across scene loads, back at its program-start value after GameState::resetToProgramStart.
//
// A state header lists each value of its class once, as VALUE(type, name, program-start value),
// in a list macro, and STAGBOW_CLASS_WIDE_VALUES(list) makes from that one list the members,
// the class's reset() and its enrolment with GameState, e.g. with the list
// `#define STAGBOW_EXAMPLE_VALUES(VALUE) VALUE(bool, getOff, true) VALUE(float, MAX_HEALTH, 0.0F)`:
// `struct ExampleState { STAGBOW_CLASS_WIDE_VALUES(STAGBOW_EXAMPLE_VALUES) };`.
// An empty program-start value is the type's default (zero, false, an empty reference).
// clang-format off
#define STAGBOW_CLASS_WIDE_MEMBER(type, name, start) static inline type name{start};
// NOLINTNEXTLINE(bugprone-macro-parentheses): a type name cannot be put in parentheses
#define STAGBOW_CLASS_WIDE_RESET(type, name, start) name = type{start};
#define STAGBOW_CLASS_WIDE_VALUES(list)                      \
  list(STAGBOW_CLASS_WIDE_MEMBER)                            \
  static void reset() { list(STAGBOW_CLASS_WIDE_RESET) }     \
  static inline const bool kResetEnrolled = GameState::enrolReset(&reset);
// clang-format on
