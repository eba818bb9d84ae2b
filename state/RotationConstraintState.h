#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

// Class-wide value of the rotation constraint: the transform of the last constraint set up.
struct RotationConstraintState {
  static inline engine::Ref<engine::Transform> forRotAngle;

  static void reset() { forRotAngle.reset(); }
};
