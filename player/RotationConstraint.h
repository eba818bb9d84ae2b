#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "player/ConstraintAxis.h"
#include "state/RotationConstraintState.h"

// Keeps the local rotation of its object about one axis within [min, max] degrees of the angle
// it had at set-up; outside that arc the angle snaps to the nearer limit.
class RotationConstraint : public engine::Behaviour, public RotationConstraintState {
 public:
  ConstraintAxis axis = ConstraintAxis::X;
  float min = 0.0f;  // degrees from the angle at set-up
  float max = 0.0f;  // degrees from the angle at set-up
  engine::Ref<engine::Transform> thisTransform;
  engine::Vector3 rotateAround;
  engine::Quaternion minQuaternion;
  engine::Quaternion maxQuaternion;
  float range = 0.0f;  // degrees

  void setUp() override;
  void step() override;

  static void describe(engine::ComponentTypeBuilder<RotationConstraint>& t);
};
