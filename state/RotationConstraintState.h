#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "state/ClassWide.h"

// Class-wide value of the rotation constraint: the transform of the last constraint set up,
// empty at program start.
#define STAGBOW_ROTATION_CONSTRAINT_VALUES(VALUE) \
  VALUE(engine::Ref<engine::Transform>, forRotAngle, )

struct RotationConstraintState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_ROTATION_CONSTRAINT_VALUES)
};

#undef STAGBOW_ROTATION_CONSTRAINT_VALUES
