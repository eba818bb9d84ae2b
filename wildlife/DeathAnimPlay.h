#pragma once

#include <memory>

#include "engine/assets/AnimationClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// Plays a killed animal's death clip once, on its own object's Animation, and stops the clips of
// the Animations below it (its model's run or attack), so that only the fall is seen.
class DeathAnimPlay : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<DeathAnimPlay>& t);

  // Called by the shot that kills the animal.
  void PlayDiedAnimation();

  std::shared_ptr<const engine::AnimationClip> deathAnim;
};
