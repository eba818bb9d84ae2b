#pragma once

#include <cstdint>

// Where an animal is in its patrol loop.
enum class PatrolBehaviorState : std::int32_t {
  MovingToNextPatrolPoint = 0,
  WaitingForNextMove = 1,
};
