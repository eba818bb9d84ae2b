#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line in world space. Cameras make rays with a unit direction; ray casts accept any
// non-zero direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;
};

}  // namespace engine
