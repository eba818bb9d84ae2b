#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "state/MarineTroopHitDownToRunState.h"

namespace engine {
class Animation;
class Rigidbody;
}  // namespace engine

// A hostile animal's combat. Once switched on it turns toward the archer and runs at it over
// the terrain, pauses once for 2 s at first contact, then strikes every frame while the archer
// stays in reach. Every animal shares the class-wide flags of MarineTroopHitDownToRunState.
//
// The scene gives the animal's object a Rigidbody, an AudioSource and an Animation holding
// attackAnim, and a model object whose Animation holds moveAnim, attackAnim and idleAnim.
class MarineTroopHitDownToRun : public engine::Behaviour, public MarineTroopHitDownToRunState {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;
  using Sound = std::shared_ptr<const engine::AudioClip>;

  static void describe(engine::ComponentTypeBuilder<MarineTroopHitDownToRun>& t);

  void setUp() override;
  void step() override;

  // The attack step of an attacking frame: face the archer and roll for a strike.
  void Attack();
  // Plays the clip from a new "One shot audio" object at position and, louder, from the
  // animal's own source.
  void PlayAudioClip(const Sound& clip, engine::Vector3 position, float volume);
  // Timed: the attack sound may play again.
  void SoliderHitPlayer();
  // Timed: this animal's first-contact pause is over.
  void ReloadAnimStop();

  float attackDist = 5;  // metres; reach at or below this distance from the archer
  float localSpeed = 5;  // metres per second along the forward axis
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> _me;  // measured and turned; the own transform when unset
  engine::Ref<engine::Transform> model;
  engine::Ref<engine::Transform> zombieForDist;
  Clip moveAnim;
  Clip attackAnim;
  float tempspeed = 0;
  std::int32_t zombieActivationDistance = 60;  // metres around zombieForDist
  bool isEnemyReloadComplete = false;          // this animal has taken its first-contact pause
  bool attack = false;
  bool isZombieRun = false;
  bool isZombieHit = false;
  bool isDrawBloodTexture = false;
  bool checkAudio = true;
  float healthDecrease = 0;  // player health taken in every attacking frame
  float reloadDistance = 5;
  Clip idleAnim;
  Sound zombieFootStep;
  Sound zombieAttack1;
  Sound zombieAttack2;
  Sound playerHit1;
  Sound playerHit2;
  engine::Ref<engine::Transform> playerForDist;
  float time = 0;
  float alpha = 0;
  float damage = 0.5f;

 private:
  // Slerps _me toward the archer, keeping only its yaw.
  void turnTowardPlayer();
  // Moves one frame along the forward velocity, at the height of the ground under the animal.
  void runOverGround(float dt);
  engine::Vector3 forwardVelocity() const;
  engine::Animation& modelAnimation() const;
  engine::Rigidbody& body() const;
  float distanceToPlayer() const;

  // The components those two found last: an object's first component of a type stays its
  // first while it lives, as components go only with their object, so the look-up is made
  // again only when the one found is gone or on another object (a copy starts with its
  // original's).
  mutable engine::Ref<engine::Animation> modelAnimation_;
  mutable engine::Ref<engine::Rigidbody> body_;
};
