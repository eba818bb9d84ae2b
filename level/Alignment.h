#pragma once

#include <cstdint>

// Where the radar sits on the screen.
enum class Alignment : std::int32_t {
  None = 0,
  LeftTop = 1,
  RightTop = 2,
  LeftBot = 3,
  RightBot = 4,
  MiddleTop = 5,
  MiddleBot = 6,
};
