#pragma once

#include <cstdint>

// The local axis whose rotation a RotationConstraint holds within its limits.
enum class ConstraintAxis : std::int32_t { X = 0, Y = 1, Z = 2 };
