/*
 * Drives a woken animal's fight frame by frame. step first runs toward the archer or shows the
 * attack clip, then picks one outcome by distance, pause flags and game pause: first contact,
 * standing still, chase, attack or hold. localSpeed drops to 0 while attacking and is restored
 * from tempspeed, which setUp must have filled. Two timed operations end what step starts:
 * ReloadAnimStop the contact pause, SoliderHitPlayer the silence between attack sounds.
 * isEnemyHitDown is shared, so one animal's pause reaches the others.
 */
#include "wildlife/MarineTroopHitDownToRun.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "state/GamePlayState.h"
#include "wildlife/AnimalSupport.h"

using engine::Animation;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;
using wildlife::clipName;

namespace {

const bool kRegistered = engine::registerComponent<MarineTroopHitDownToRun>();

// At 60 frames per second one call turns 9/60 = 0.15 of the way: 40 degrees off becomes 34, then
// 28.9, so the turn eases out.
constexpr float kTurnRate = 9;              // share of the remaining turn per second
constexpr float kAttackFade = 0.3f;         // seconds
constexpr float kFirstContactPause = 2;     // seconds
constexpr float kAttackSoundInterval = 2;   // seconds
constexpr float kOneShotMinDistance = 20;   // metres
constexpr float kOwnSourceVolumeScale = 2;  // the animal's own roar is louder than the echo
constexpr int kStrikeOdds = 5;              // one strike in this many rolls

}  // namespace

void MarineTroopHitDownToRun::describe(engine::ComponentTypeBuilder<MarineTroopHitDownToRun>& t) {
  using M = MarineTroopHitDownToRun;
  // step schedules ReloadAnimStop and SoliderHitPlayer by these texts, so a renamed operation must
  // be renamed there too.
  t.name("MarineTroopHitDownToRun")
      .field("healthDecrease", &M::healthDecrease)
      .field("attackDist", &M::attackDist)
      .field("reloadDistance", &M::reloadDistance)
      .field("moveAnim", &M::moveAnim)
      .field("attackAnim", &M::attackAnim)
      .field("idleAnim", &M::idleAnim)
      .field("zombieFootStep", &M::zombieFootStep)
      .field("zombieAttack1", &M::zombieAttack1)
      .field("zombieAttack2", &M::zombieAttack2)
      .field("playerHit1", &M::playerHit1)
      .field("playerHit2", &M::playerHit2)
      .field("model", &M::model)
      .field("_me", &M::_me)
      .field("zombieForDist", &M::zombieForDist)
      .field("playerForDist", &M::playerForDist)
      .field("zombieActivationDistance", &M::zombieActivationDistance)
      .field("localSpeed", &M::localSpeed)
      .field("isDrawBloodTexture", &M::isDrawBloodTexture)
      .field("damage", &M::damage)
      .reference(&M::modelAnimation_)
      .reference(&M::body_)
      .operation("Attack", &M::Attack)
      .operation("SoliderHitPlayer", &M::SoliderHitPlayer)
      .operation("ReloadAnimStop", &M::ReloadAnimStop);
}

void MarineTroopHitDownToRun::setUp() {
  world().time().setTimeScale(1);
  player = world().findWithTag("Player")->transform();
  tempspeed = localSpeed;
  if (!_me) {
    _me = transform();
  }
  Animation& m = modelAnimation();
  // An unset clip throws here and ends setUp, so the archer, the speed and _me are filled in
  // first.
  m[clipName(moveAnim, "moveAnim")].setWrapMode(engine::WrapMode::Loop);
  m[clipName(attackAnim, "attackAnim")].setWrapMode(engine::WrapMode::Loop);
  m[clipName(idleAnim, "idleAnim")].setWrapMode(engine::WrapMode::Once);
}

void MarineTroopHitDownToRun::step() {
  const float dt = world().time().deltaTime();

  // Approach: run at the archer over the ground, or show the attack while in reach.
  if (distanceToPlayer() >= attackDist) {
    modelAnimation().play(clipName(moveAnim, "moveAnim"));
    attack = false;
    isAttck = false;
    turnTowardPlayer();
    runOverGround(dt);
    modelAnimation()[clipName(attackAnim, "attackAnim")].setWrapMode(engine::WrapMode::Loop);
  } else {
    modelAnimation().play(clipName(attackAnim, "attackAnim"));
    modelAnimation().stop(clipName(moveAnim, "moveAnim"));
    attack = true;
  }

  // Beyond the activation radius only the approach runs.
  if (Vector3::distance(player->position(), zombieForDist->position()) >
      static_cast<float>(zombieActivationDistance)) {
    body().setConstraints(RigidbodyConstraints::FreezeAll);
    return;
  }

  // The limit belongs to both sides: with attackDist 5, a distance of exactly 5 runs the approach
  // above and still counts as in reach below. The tests are tried in order, and the one for this
  // animal's own pause must come before the attack, or it would strike while it should be standing
  // still.
  const float d = distanceToPlayer();
  if (d <= attackDist && !isEnemyHitDown && !isEnemyReloadComplete) {
    // First contact: every animal holds back for 2 s; this one stands still meanwhile.
    isEnemyHitDown = true;
    modelAnimation().stop(clipName(attackAnim, "attackAnim"));
    schedule("ReloadAnimStop", kFirstContactPause);
    Rigidbody& rb = body();
    rb.setConstraints(RigidbodyConstraints::FreezeAll);
    rb.useGravity = false;
    // Kept per animal and not cleared in step, so this branch is not taken again when the shared
    // flag drops.
    isEnemyReloadComplete = true;
    return;
  }
  if (d <= attackDist && isScheduled("ReloadAnimStop")) {
    // This animal's own pause still runs: it stands still without striking until it ends.
    modelAnimation().stop(clipName(attackAnim, "attackAnim"));
    body().setConstraints(RigidbodyConstraints::FreezeAll);
    return;
  }
  if (d > attackDist && !isEnemyHitDown) {
    // Chase, unless a hit clip that the content may hold is showing.
    Rigidbody& rb = body();
    rb.useGravity = false;
    Animation& m = modelAnimation();
    // These names are fixed texts, unlike the clip fields. While one of them plays, speed and
    // constraints stay as they were, though the approach has already asked the body to move this
    // frame.
    if (m.isPlaying("hit1") || m.isPlaying("fallBack") || m.isPlaying("fallToFace")) {
      return;
    }
    m.stop(clipName(attackAnim, "attackAnim"));
    // An attacking frame leaves localSpeed at 0; without this restore ahead of runOverGround the
    // animal would turn on the spot.
    localSpeed = tempspeed;
    rb.setConstraints(RigidbodyConstraints::None);
    isZombieHitPlayer = false;
    turnTowardPlayer();
    // This move replaces the approach's, and gravity is off: it keeps to the ground itself.
    runOverGround(dt);
    m.play(clipName(moveAnim, "moveAnim"));
    isZombieRun = true;
    return;
  }
  if (d <= attackDist && !GamePlayState::isPause) {
    // Attacking frame: damage is per frame, not per blow.
    localSpeed = 0;
    isAttck = true;
    Animation& own = *object().getComponent<Animation>();
    const std::string& strike = clipName(attackAnim, "attackAnim");
    own[strike].setWrapMode(engine::WrapMode::Loop);
    own.crossFade(strike, kAttackFade);
    // The loss follows the frame rate: a healthDecrease of 0.1 takes 6 health a second at 60
    // frames per second and 3 at 30.
    GamePlayState::playerHealth -= healthDecrease;
    isAttacked = true;
    isEnemyAttack = true;
    // The sound starts with the first attacking frame, then waits for SoliderHitPlayer to set the
    // flag again 2 s later, so a long fight gives one sound per interval and not one per frame.
    if (checkAudio) {
      PlayAudioClip(zombieAttack1, transform().position(), 1);
      checkAudio = false;
      schedule("SoliderHitPlayer", kAttackSoundInterval);
    }
    Attack();
  } else {
    // Holding: in reach while the game is paused, or out of reach while a pause runs.
    modelAnimation()[clipName(attackAnim, "attackAnim")].setLayer(-1);
    // Out of reach during another animal's pause, only the approach moves this one, so it needs
    // its speed back.
    localSpeed = tempspeed;
    return;
  }
  body().setConstraints(RigidbodyConstraints::FreezeAll);
}

// When step calls this, localSpeed is 0, so the move targets the body's current position and the
// animal just turns.
void MarineTroopHitDownToRun::Attack() {
  turnTowardPlayer();
  Rigidbody& rb = body();
  rb.movePosition(rb.position() + forwardVelocity() * world().time().deltaTime());
  isZombieRun = false;
  if (!modelAnimation().isPlaying(clipName(attackAnim, "attackAnim"))) {
    return;
  }
  const int roll = world().random().range(0, kStrikeOdds);
  const Vector3 origin = transform().position();
  engine::RaycastHit hit;
  const bool reached =
      engine::PhysicsWorld::of(world()).raycast(origin, player->position() - origin, hit);
  if (reached && roll == 0) {
    isZombieHitPlayer = true;
    isZombieHit = true;
  }
}

void MarineTroopHitDownToRun::PlayAudioClip(const Sound& clip, Vector3 position, float volume) {
  engine::SceneObject& echo = world().createObject("One shot audio");
  echo.transform().setPosition(position);
  engine::AudioSource& source = echo.addComponent<engine::AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(clip);
  source.setVolume(volume);
  source.setMinDistance(kOneShotMinDistance);
  source.play();
  // Gone once the sound has played, so that a long fight does not pile up objects.
  world().destroy(echo, clip ? clip->length() : 0.0f);
  object().getComponent<engine::AudioSource>()->playOneShot(clip, kOwnSourceVolumeScale);
  isZombieHit = false;
}

void MarineTroopHitDownToRun::SoliderHitPlayer() {
  checkAudio = true;
  world().log().write("invoke called");
}

// The flag is shared, so clearing it frees every animal: chases may resume and another animal may
// begin its own first contact.
void MarineTroopHitDownToRun::ReloadAnimStop() {
  isEnemyHitDown = false;
}

void MarineTroopHitDownToRun::turnTowardPlayer() {
  const Quaternion look =
      Quaternion::lookRotation(player->position() - _me->position(), Vector3::up());
  engine::Transform& me = *_me;
  // Only the yaw of the slerped rotation is kept, so it is read back without being set.
  const Quaternion turned = me.rotationAfterSet(
      Quaternion::slerp(me.rotation(), look, kTurnRate * world().time().deltaTime()));
  me.setEulerAngles({0, turned.toEuler().y, 0});
}

// The height is sampled under the position before the move, so it trails the ground by one frame's
// run: 5 m/s over 0.02 s is 0.1 m.
void MarineTroopHitDownToRun::runOverGround(float dt) {
  const Vector3 v = forwardVelocity();
  Rigidbody& rb = body();
  const Vector3 p = rb.position();
  const float h = wildlife::groundHeight(world(), p);
  rb.movePosition({p.x + v.x * dt, h + v.y * dt, p.z + v.z * dt});
}

Vector3 MarineTroopHitDownToRun::forwardVelocity() const {
  return _me->transformDirection({0, 0, localSpeed});
}

// Follows a change of model: the component found last is used only while it sits on the current
// model's object.
Animation& MarineTroopHitDownToRun::modelAnimation() const {
  const engine::SceneObject& m = model->object();
  Animation* found = modelAnimation_.tryGet();
  if (found == nullptr || &found->object() != &m) {
    modelAnimation_ = m.getComponent<Animation>();
  }
  return *modelAnimation_;
}

Rigidbody& MarineTroopHitDownToRun::body() const {
  const Rigidbody* found = body_.tryGet();
  if (found == nullptr || &found->object() != &object()) {
    body_ = object().getComponent<Rigidbody>();
  }
  return *body_;
}

// Height counts as well as ground distance: an archer 3 m ahead and 4 m up is 5 m away, just in
// reach at the default attackDist.
float MarineTroopHitDownToRun::distanceToPlayer() const {
  return Vector3::distance(_me->position(), player->position());
}
