#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "wildlife/MarineTroopHitDownToRun.h"
#include "wildlife/PatrolBehavior.h"

// Wakes an animal when the archer comes near: patrol off, combat on, every frame while near.
// Once the animal's kill marker is active it keeps both off, whatever the distance.
class DeactivePat : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<DeactivePat>& t);

  void setUp() override;
  void step() override;

  engine::Ref<PatrolBehavior> patr;
  engine::Ref<engine::SceneObject> enemy;  // the animal whose distance is measured

 private:
  engine::Ref<engine::Transform> Player;

 public:
  std::int32_t activation_Distance = 10;  // metres around the archer
  engine::Ref<MarineTroopHitDownToRun> AI;
  engine::Ref<engine::SceneObject> NodeStag1Empt;  // activated by the shot that kills the animal
};
