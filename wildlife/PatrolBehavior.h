#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "wildlife/PatrolBehaviorState.h"

// Walks an animal round a loop of patrol points over the terrain, idling for a random time at
// each point. It moves its own transform directly and plays clips on its own object's
// Animation; after every frame it stands the animal on the ground.
class PatrolBehavior : public engine::Behaviour {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;

  static void describe(engine::ComponentTypeBuilder<PatrolBehavior>& t);

  void setUp() override;
  void step() override;
  void afterStep() override;

  void PlayRandomWalkAnimation();
  void PlayRandomIdleAnimation();
  // World position of the current patrol point.
  engine::Vector3 GetCurrentDestination() const;
  void ChooseNextDestination();
  void UpdateMovingToNextPatrolPoint();
  void UpdateWaitingForNextMove();

  std::vector<engine::Ref<engine::Transform>> patrolPoints;  // visited in this order
  float patrolWalkSpeed = 2;                                 // metres per second
  std::vector<Clip> patrolWalkAnimationList;
  std::vector<Clip> patrolIdleAnimationList;
  float delayAtPatrolPointMin = 2;  // seconds
  float delayAtPatrolPointMax = 5;  // seconds

 private:
  // Cross-fades to a clip drawn from the list, stopping every other clip.
  void playRandomFrom(const std::vector<Clip>& clips, const char* list);

  PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
  std::int32_t patrolPointIndex = 0;
  float timeToWaitBeforeNextMove = 0;  // seconds

 public:
  std::shared_ptr<const engine::AudioClip> roar4LegsSound;
  std::shared_ptr<const engine::AudioClip> roar2LegsSound;
  float enemyHeight = 0;
};
