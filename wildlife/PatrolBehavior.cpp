/*
 * Runs a two-state patrol. Each step either advances towards the current point or counts down a
 * wait, and arrival and time running out switch between the two. Clips start only in setUp and at
 * those switches, not on every frame. Movement in step follows the full 3D direction to the point,
 * then afterStep replaces the height with the ground's, so only the horizontal part of the move
 * lasts.
 */
#include "wildlife/PatrolBehavior.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/MissingReference.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "wildlife/AnimalSupport.h"

using engine::Vector3;

namespace {

// Registration happens as a side effect of initialising this constant, during static
// initialisation.
const bool kRegistered = engine::registerComponent<PatrolBehavior>();

constexpr float kClipFade = 0.2f;    // seconds
constexpr float kArrivalRadius = 5;  // metres, measured in 3D

}  // namespace

// The state, point index and wait timer are left out of this description; setUp gives them their
// starting values.
void PatrolBehavior::describe(engine::ComponentTypeBuilder<PatrolBehavior>& t) {
  using P = PatrolBehavior;
  t.name("PatrolBehavior")
      .field("patrolPoints", &P::patrolPoints)
      .field("patrolWalkSpeed", &P::patrolWalkSpeed)
      .field("patrolWalkAnimationList", &P::patrolWalkAnimationList)
      .field("patrolIdleAnimationList", &P::patrolIdleAnimationList)
      .field("delayAtPatrolPointMin", &P::delayAtPatrolPointMin)
      .field("delayAtPatrolPointMax", &P::delayAtPatrolPointMax)
      .field("roar4LegsSound", &P::roar4LegsSound)
      .field("roar2LegsSound", &P::roar2LegsSound)
      .field("enemyHeight", &P::enemyHeight)
      .operation("PlayRandomWalkAnimation", &P::PlayRandomWalkAnimation)
      .operation("PlayRandomIdleAnimation", &P::PlayRandomIdleAnimation)
      .operation("ChooseNextDestination", &P::ChooseNextDestination)
      .operation("UpdateMovingToNextPatrolPoint", &P::UpdateMovingToNextPatrolPoint)
      .operation("UpdateWaitingForNextMove", &P::UpdateWaitingForNextMove);
}

void PatrolBehavior::setUp() {
  patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
  patrolPointIndex = 0;
  timeToWaitBeforeNextMove = -1;
  // The first walk is entered without a state switch, so its clip has to be started here.
  PlayRandomWalkAnimation();
}

void PatrolBehavior::step() {
  switch (patrolBehaviorState) {
    case PatrolBehaviorState::WaitingForNextMove:
      UpdateWaitingForNextMove();
      break;
    case PatrolBehaviorState::MovingToNextPatrolPoint:
      UpdateMovingToNextPatrolPoint();
      break;
  }
}

void PatrolBehavior::afterStep() {
  engine::Transform& t = transform();
  const Vector3 p = t.position();
  t.setPosition({p.x, wildlife::groundHeight(world(), p), p.z});
}

void PatrolBehavior::PlayRandomWalkAnimation() {
  playRandomFrom(patrolWalkAnimationList, "patrolWalkAnimationList");
}

void PatrolBehavior::PlayRandomIdleAnimation() {
  playRandomFrom(patrolIdleAnimationList, "patrolIdleAnimationList");
}

void PatrolBehavior::playRandomFrom(const std::vector<Clip>& clips, const char* list) {
  if (clips.empty()) {
    throw engine::MissingReference(std::string(list) + " holds no clip");
  }
  // The result is used directly as an index, so this relies on the integer range excluding its
  // upper bound.
  const int index = world().random().range(0, static_cast<int>(clips.size()));
  const std::string& name = wildlife::clipName(clips[static_cast<std::size_t>(index)], list);
  object().getComponent<engine::Animation>()->crossFade(name, kClipFade, engine::PlayMode::StopAll);
}

Vector3 PatrolBehavior::GetCurrentDestination() const {
  // Also catches an empty list, where index 0 is already out of range.
  if (static_cast<std::size_t>(patrolPointIndex) >= patrolPoints.size()) {
    throw engine::MissingReference("patrolPoints has no point " + std::to_string(patrolPointIndex));
  }
  return patrolPoints[static_cast<std::size_t>(patrolPointIndex)]->position();
}

// Wraps after the last point: with three points the index runs 0, 1, 2, 0. An empty list leaves it
// at 0.
void PatrolBehavior::ChooseNextDestination() {
  ++patrolPointIndex;
  if (static_cast<std::size_t>(patrolPointIndex) >= patrolPoints.size()) {
    patrolPointIndex = 0;
  }
}

void PatrolBehavior::UpdateMovingToNextPatrolPoint() {
  const Vector3 dest = GetCurrentDestination();
  engine::Transform& t = transform();
  const Vector3 heading = dest - t.position();
  // Standing exactly on the point gives no direction; keep facing where it was.
  if (heading.sqrMagnitude() > 0) {
    t.setRotation(engine::Quaternion::lookRotation(heading));
  }
  // Uses the rotation set just above, so turning must come first. At speed 2 and a 0.05 s frame
  // this moves 0.1 m.
  t.setPosition(t.position() + t.forward() * (patrolWalkSpeed * world().time().deltaTime()));
  // Height counts here: a point 3 m above the animal is reached only within about 4 m
  // horizontally, since 3-4-5 makes the radius.
  if ((dest - t.position()).magnitude() < kArrivalRadius) {
    timeToWaitBeforeNextMove = world().random().range(delayAtPatrolPointMin, delayAtPatrolPointMax);
    patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
    PlayRandomIdleAnimation();
  }
}

void PatrolBehavior::UpdateWaitingForNextMove() {
  timeToWaitBeforeNextMove -= world().time().deltaTime();
  // Zero still waits: a 2 s delay with 0.5 s frames reaches 0 on the fourth step and ends on the
  // fifth.
  if (timeToWaitBeforeNextMove < 0) {
    // Advancing only now keeps the destination at the point just reached for the whole wait.
    ChooseNextDestination();
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    PlayRandomWalkAnimation();
  }
}
