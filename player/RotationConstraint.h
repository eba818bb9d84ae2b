#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentType.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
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
