#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

// Holds the bow string's middle point: while enabled it follows another transform (the drawing
// hand); while disabled it stays at its rest position relative to the bow.
class stickTo : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<stickTo>& t);

  engine::Ref<engine::Transform> stickTo1;  // the transform to follow
  bool disabled = false;                    // true: hold the rest position
  engine::Vector3 resetPosition;            // local position at set-up

  void setUp() override;
  void step() override;
};
