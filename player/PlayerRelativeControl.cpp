/*
 * Moves and animates the player on foot and on horseback. setUp has to run first, because step
 * uses the transform and the character controller it caches. A step shows the weapon, hangs the
 * archer on the horse or back under the pivot's parent, turns the player, then reads the stick,
 * picks a clip and a speed, moves the controller and eases the camera pivot. The countdown in
 * myTimer separates walking from running, and guiPass writes it out as text. Riding, jumping and
 * firing are static flags of FireButtonState, which this code reads but does not set.
 */
#include "player/PlayerRelativeControl.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Required.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Input.h"
#include "engine/scene/World.h"
#include "player/WeaponChoice.h"
#include "state/FireButtonState.h"

namespace {

const bool kRegistered = engine::registerComponent<PlayerRelativeControl>();

// Objects are looked up by these names each time a clip is played, so they have to match the
// scene's.
constexpr std::string_view kArcher = "ArcherPlayer";
constexpr std::string_view kSaddle = "horseSaddle";
constexpr std::string_view kSaddleBone = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1";

constexpr float kWalkSeconds = 10.0f;  // of forward input before the player runs
constexpr float kRunFactor = 1.5f;

// Main camera, relative to its parent.
constexpr engine::Vector3 kCameraOnFoot{0.8248644f, 0.703126f, -2.907867f};
constexpr engine::Vector3 kCameraOnFootAngles{0.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kCameraOnHorse{0.8248644f, 1.478552f, -4.059288f};
constexpr engine::Vector3 kCameraOnHorseAngles{3.0f, 0.0f, 0.0f};

constexpr float kPivotSideSmoothTime = 0.3f;   // s
constexpr float kPivotDepthSmoothTime = 0.5f;  // s

const std::string& nameOf(const PlayerRelativeControl::Clip& clip) {
  return engine::required(clip).name();
}

bool onHorse() {
  return FireButtonState::enableHorse;
}

}  // namespace

// The archer's clips of one on-foot run, by weapon. The armed clips fade in; the unarmed
// sideways clips start at once.
struct PlayerRelativeControl::RunClips {
  // Pointers to members rather than clips: the tables below can then be constants shared by all
  // instances, and runOnFoot reads the clip from its own object.
  Clip PlayerRelativeControl::*sword;
  Clip PlayerRelativeControl::*bow;
  Clip PlayerRelativeControl::*unarmed;
  bool unarmedFades;
};

namespace {

using P = PlayerRelativeControl;

constexpr P::RunClips kRunForward{&P::runPlayerWithSwordForwAnim, &P::runPlayerWithBowForwAnim,
                                  &P::runPlayerWithoutWeaponForwAnim, true};
constexpr P::RunClips kRunBackward{&P::runPlayerWithSwordBackAnim, &P::runPlayerWithBowBackAnim,
                                   &P::runPlayerWithoutWeaponBackAnim, true};
// A joystick pushed right (RunLeft) shows the clips named "Right".
constexpr P::RunClips kRunLeft{&P::runPlayerWithSwordRightAnim, &P::runPlayerWithBowRightAnim,
                               &P::runPlayerWithoutWeaponRightAnim, false};
// The mirror case: a joystick pushed left (RunRight) shows the clips named "Left".
constexpr P::RunClips kRunRight{&P::runPlayerWithSwordLeftAnim, &P::runPlayerWithBowLeftAnim,
                                &P::runPlayerWithoutWeaponLeftAnim, false};

constexpr float kClipFade = 0.5f;  // seconds

}  // namespace

// Neither lookup is tested, so the object has to be in the world and carry an Animation by the
// time a clip is played.
engine::Animation& PlayerRelativeControl::animationOn(std::string_view objectName) const {
  return *world().find(objectName)->getComponent<engine::Animation>();
}

// Starts the clip without a fade. assignLayers puts the clips on different layers, so it takes
// StopAll to end the previous clip; a stop within one layer would miss it.
void PlayerRelativeControl::play(const Clip& clip, std::string_view objectName) const {
  animationOn(objectName).play(nameOf(clip), engine::PlayMode::StopAll);
}

void PlayerRelativeControl::crossFade(const Clip& clip, std::string_view objectName,
                                      float fadeSeconds) const {
  animationOn(objectName).crossFade(nameOf(clip), fadeSeconds, engine::PlayMode::StopAll);
}

void PlayerRelativeControl::assignLayers(
    std::string_view objectName, int firstLayer,
    std::initializer_list<Clip PlayerRelativeControl::*> clips) const {
  engine::Animation& animation = animationOn(objectName);
  int layer = firstLayer;
  for (Clip PlayerRelativeControl::*clip : clips) {
    animation[nameOf(this->*clip)].setLayer(layer++);
  }
}

void PlayerRelativeControl::setSaddleVisible(bool visible) const {
  horse->find(kSaddle)->object().getComponent<engine::Renderer>()->setEnabled(visible);
}

void PlayerRelativeControl::setUp() {
  resettimer();
  startFireSound = true;

  // The clip asset is shared and read-only, so the archer's state of it is set to loop. The
  // archer is not required at this point of the set-up.
  const std::string& death = nameOf(deathAnim);
  if (engine::Ref<engine::SceneObject> model = world().find(kArcher)) {
    if (engine::Ref<engine::Animation> animation = model->getComponent<engine::Animation>()) {
      if (engine::AnimationState* state = animation->state(death)) {
        state->setWrapMode(engine::WrapMode::Loop);
      }
    }
  }

  thisTransform = &transform();
  character = object().getComponent<engine::CharacterController>();

  if (engine::Ref<engine::SceneObject> spawnPoint = world().find("PlayerSpawn")) {
    // Without a spawn point the player stays where the scene placed it.
    thisTransform->setPosition(spawnPoint->transform().position());
  }

  // Each list numbers its clips upwards from its first layer, and together they fill 21 to 62
  // without an overlap: 21 clips take 21 to 41, the saddle's eight 42 to 49, the archer's ten
  // riding clips 50 to 59, and the single ones 60, 61 and 62. A clip added to a long list moves
  // those after it up and runs into the next range unless the later first layers move too.
  assignLayers(kArcher, 21,
               {&P::runPlayerWithoutWeaponForwAnim, &P::runPlayerWithSwordForwAnim,
                &P::runPlayerWithBowForwAnim,       &P::runPlayerWithoutWeaponBackAnim,
                &P::runPlayerWithSwordBackAnim,     &P::runPlayerWithBowBackAnim,
                &P::attackPlayerWithoutWeaponAnim1, &P::attackPlayerWithoutWeaponAnim2,
                &P::attackPlayerWithSwordAnim1,     &P::attackPlayerWithSwordAnim2,
                &P::attackPlayerWithBowAnim,        &P::runPlayerWithoutWeaponRightAnim,
                &P::runPlayerWithSwordRightAnim,    &P::runPlayerWithBowRightAnim,
                &P::runPlayerWithoutWeaponLeftAnim, &P::runPlayerWithSwordLeftAnim,
                &P::runPlayerWithBowLeftAnim,       &P::idlePlayerWithoutWeaponAnim,
                &P::idlePlayerWithSwordAnim,        &P::idlePlayerWithBowAnim,
                &P::jumpPlayerWithoutWeaponAnim});
  assignLayers(kArcher, 62, {&P::playerwalkAnim});
  assignLayers(kSaddle, 42,
               {&P::HorseGetOnAnim, &P::HorseGetOffAnim, &P::HorseIdleAnim, &P::HorseRunAnim,
                &P::HorseLeftTurnAnim, &P::HorseRightTurnAnim, &P::HorseJumpAnim,
                &P::HorseAttackWithBowAnim});
  assignLayers(kSaddle, 60, {&P::Horsetwolegjump});
  assignLayers(kArcher, 61, {&P::playertwoleghorseAnim});
  assignLayers(kArcher, 50,
               {&P::PlayerGetOnAnim, &P::PlayerGetOffAnim, &P::PlayerIdleAnim, &P::PlayerRunAnim,
                &P::PlayerRunSwordAnim, &P::PlayerRunBowAnim, &P::PlayerLeftTurnAnim,
                &P::PlayerRightTurnAnim, &P::PlayerJumpAnim, &P::PlayerAttackWithBowAnim});

  // Recorded now because placeForRiding writes the camera's local position and angles anew in
  // later steps.
  const engine::Transform& camera = engine::Camera::main(world())->transform();
  cameraArcherPosition = camera.position();
  cameraArcherRotation = camera.rotation();
  cameraHorseRotation = engine::Quaternion::identity();
}

void PlayerRelativeControl::step() {
  // Once this is 0 or less nothing below runs: the archer fades to "idle", and there is no
  // turning, moving or falling.
  if (FireButtonState::MAX_HEALTH <= 0) {
    animationOn(kArcher).crossFade("idle", 0.5f, engine::PlayMode::StopAll);
    return;
  }
  // These two calls and the turning come before the fireSelected return, so the weapon, the riding
  // pose and the view keep up while fire is selected.
  showWeapon();
  placeForRiding();

  const float dt = world().time().deltaTime();
  if (character->isGrounded()) {
    turnAndTilt(dt);
  }
  // No walking, gravity or camera easing while fire is selected: the player stays in place but can
  // still turn.
  if (FireButtonState::fireSelected) {
    return;
  }

  const engine::Input& input = world().input();
  const float h = input.axis("Horizontal");
  const float v = input.axis("Vertical");

  // The stick's direction is taken relative to where the player faces, laid flat and cut to length
  // 1, so a diagonal push of (1, 1) becomes about (0.71, 0.71) and is no faster than a straight
  // one; speed comes from the factors below.
  engine::Vector3 move = thisTransform->transformDirection({h, 0.0f, v});
  move.y = 0.0f;
  move = move.normalized();
  // Where the camera pivot should drift to, sideways and in depth.
  float tx = 0.0f;
  float tz = 0.0f;

  // Letting go starts the 10 seconds anew, so running needs an unbroken push.
  if (h == 0.0f && v == 0.0f) {
    resettimer();
  }

  // A full diagonal, as two held keys give: exactly 1 in size on each axis. It walks while the
  // countdown is above 0 and runs at 1.5 times forwardSpeed once it is below.
  if (std::abs(h) == 1.0f && std::abs(v) == 1.0f) {
    myTimer -= dt;
    if (myTimer < 0.0f) {
      world().log().write("run");
      move *= kRunFactor * forwardSpeed;
      // The diagonal clips start without a fade and would cut into the jump clip, which is faded
      // in at the end of the step.
      if (!FireButtonState::jump) {
        onHorse() ? HorseRunDiagonal() : PlayerRunDiagonal();
      }
    } else if (myTimer > 0.0f) {
      world().log().write("walk");
      move *= forwardSpeed;
      if (!FireButtonState::jump) {
        onHorse() ? HorsewalkDiagonal() : PlayerwalkDiagonal();
      }
    }
  }

  // Mostly forward or back. The countdown carries on from the diagonal case, so changing between
  // the two does not start the walk again. v cannot be 0 here, since its size exceeds that of h.
  if (std::abs(v) > std::abs(h)) {
    myTimer -= dt;
    if (v > 0.0f && myTimer < 0.0f) {
      world().log().write("run");
      move *= kRunFactor * forwardSpeed;
      onHorse() ? RunForwardWithHorse() : RunForward();
    } else if (v > 0.0f && myTimer > 0.0f) {
      world().log().write("walk");
      move *= forwardSpeed;
      onHorse() ? horsewalkforward() : playerwalkforward();
    } else if (v <= 0.0f && myTimer < 0.0f) {
      move *= kRunFactor * forwardSpeed;
      onHorse() ? RunBackwardWithHorse() : RunBackward();
    } else if (v <= 0.0f && myTimer > 0.0f) {
      move *= forwardSpeed;
      onHorse() ? horsewalkbackward() : playerwalkbackward();
    }
  } else if (std::abs(h) > std::abs(v)) {
    // Sidestepping neither runs the countdown nor resets it: after 4 seconds forward and any time
    // sideways, 6 seconds of walking remain.
    if (h > 0.0f) {
      onHorse() ? RunLeftWithHorse() : RunLeft();
    } else {
      onHorse() ? RunRightWithHorse() : RunRight();
    }
    // move has length 1, so half a push (h = 0.5) gives half of sidestepSpeed; the pivot drifts
    // the opposite way, towards -0.5.
    move *= std::abs(h) * sidestepSpeed;
    tx = -h;
  } else if (onHorse()) {
    idleOnHorse();
  } else if (FireButtonState::playIdleNow) {
    // The saddle is hidden here and not in placeForRiding, so after getting off it stays visible
    // until the idle pose is asked for.
    setSaddleVisible(false);
    crossFade(idlePlayerAnim, kArcher, 0.2f);
  }

  const engine::Vector3 gravity = engine::PhysicsWorld::of(world()).gravity();
  // Time in the air adds gravity to velocity.y, scales the steering by inAirMultiplier and sends
  // the pivot to a quarter of jumpSpeed behind: 8 gives -2.
  if (!character->isGrounded()) {
    velocity.y += gravity.y * dt;
    move.x *= inAirMultiplier;
    move.z *= inAirMultiplier;
    tz = -0.25f * jumpSpeed;
  }
  // Gravity is a plain term on the ground too, which presses the controller down so that it keeps
  // its contact. In the air velocity.y comes on top: with gravity at -9.8, half a second brings it
  // to -4.9 and the fall to 14.7 per second.
  character->move((move + velocity + gravity) * dt);
  // Asked again because the move may have ended on the ground; clearing velocity keeps one fall's
  // speed out of the next.
  if (character->isGrounded()) {
    velocity = engine::Vector3::zero();
  }

  // Only x and z are eased. cameraVelocity carries the easing's own speed from step to step, so it
  // has to persist between calls.
  engine::Vector3 p = cameraPivot->localPosition();
  p.x = engine::MathUtil::smoothDamp(p.x, tx, cameraVelocity.x, kPivotSideSmoothTime, dt);
  p.z = engine::MathUtil::smoothDamp(p.z, tz, cameraVelocity.z, kPivotDepthSmoothTime, dt);
  cameraPivot->setLocalPosition(p);

  // Comes last so that the jump clip replaces whichever movement clip this step has asked for.
  if (FireButtonState::jump) {
    if (onHorse()) {
      jumpOnHorse(h, v);
    } else {
      crossFade(jumpPlayerWithoutWeaponAnim, kArcher, kClipFade);
    }
  }
}

void PlayerRelativeControl::showWeapon() const {
  const std::optional<player::Weapon> weapon = player::shownWeapon(player::currentWeaponFlags());
  // No result leaves the objects as they are. Otherwise the quiver goes with the bow, and an
  // unarmed player shows none of the three.
  if (!weapon) {
    return;
  }
  sword->setActive(*weapon == player::Weapon::Sword);
  bow->setActive(*weapon == player::Weapon::Bow);
  quiver->setActive(*weapon == player::Weapon::Bow);
}

void PlayerRelativeControl::placeForRiding() const {
  engine::Transform& camera = engine::Camera::main(world())->transform();
  if (onHorse()) {
    // getOn is not cleared here, so the clips are asked for again in each step while it is set;
    // idleOnHorse holds back meanwhile.
    if (FireButtonState::getOn) {
      crossFade(PlayerGetOnAnim, kArcher, kClipFade);
      crossFade(HorseGetOnAnim, kSaddle, kClipFade);
    }
    setSaddleVisible(true);
    archer->setParent(horse->find(kSaddleBone).get(), true);
    // Written in every step that gets here, so another change to the camera's own local pose would
    // not last; looking up and down turns cameraPivot instead.
    camera.setLocalPosition(kCameraOnHorse);
    camera.setLocalEulerAngles(kCameraOnHorseAngles);
  } else {
    if (FireButtonState::getOff) {
      crossFade(PlayerGetOffAnim, kArcher, kClipFade);
      crossFade(HorseGetOffAnim, kSaddle, kClipFade);
    }
    archer->setParent(cameraPivotParent.get(), true);
    camera.setLocalPosition(kCameraOnFoot);
    camera.setLocalEulerAngles(kCameraOnFootAngles);
  }
}

// Turning goes to the whole player about the world's up axis, while tilting goes only to the
// pivot, so the body does not lean with the view. With Mouse X at 1, a rotationSpeed.x of 50 and a
// step of 0.02 s, camRotation.x is 1.
void PlayerRelativeControl::turnAndTilt(float dt) {
  const engine::Input& input = world().input();
  camRotation = {input.axis("Mouse X") * rotationSpeed.x, input.axis("Mouse Y") * rotationSpeed.y};
  world().log().write("Rotationspeed" + rotationSpeed.toString());
  camRotation *= dt;
  thisTransform->rotate(engine::Vector3::up(), camRotation.x, engine::Space::World);
  cameraPivot->rotate(engine::Vector3::right(), -camRotation.y, engine::Space::Self);
}

void PlayerRelativeControl::idleOnHorse() const {
  // The get-on clips would otherwise be replaced by the idle ones in the very step that asked for
  // them.
  if (!FireButtonState::getOn) {
    crossFade(PlayerIdleAnim, kArcher, kClipFade);
    crossFade(HorseIdleAnim, kSaddle, kClipFade);
  }
}

void PlayerRelativeControl::jumpOnHorse(float h, float v) const {
  // A push on either axis picks the moving jump; a standing horse gets the two-leg clips.
  if (h != 0.0f || v != 0.0f) {
    crossFade(HorseJumpAnim, kSaddle, kClipFade);
    crossFade(PlayerJumpAnim, kArcher, kClipFade);
  } else {
    crossFade(Horsetwolegjump, kSaddle, kClipFade);
    crossFade(playertwoleghorseAnim, kArcher, kClipFade);
  }
}

void PlayerRelativeControl::guiPass() {
  // 7.25 seconds give 0, 7 and 25, shown as "00:07:25". Once the countdown is at 0 or below the
  // last values stay, so the text shows no negative numbers.
  if (myTimer > 0.0f) {
    const int whole = static_cast<int>(myTimer);
    minutes = whole / 60;
    seconds = whole % 60;
    fraction = static_cast<int>(myTimer * 100.0f) % 100;
  }
  // Room for the longest case: three numbers of up to 11 characters, two colons and the terminator
  // make 36.
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, seconds, fraction);
  textTime = text;
}

void PlayerRelativeControl::OnEndGame() {
  setEnabled(false);
}

// Called from setUp and in each step that finds the stick at rest; the next guiPass then shows
// "00:10:00".
void PlayerRelativeControl::resettimer() {
  minutes = 0;
  seconds = 0;
  fraction = 0;
  myTimer = kWalkSeconds;
}

void PlayerRelativeControl::runOnFoot(const RunClips& clips) const {
  // Clips go by clipWeapon while showWeapon goes by shownWeapon, so a change to one rule does not
  // reach the other. With no result the clip that is playing goes on.
  const std::optional<player::Weapon> weapon = player::clipWeapon(player::currentWeaponFlags());
  if (!weapon) {
    return;
  }
  switch (*weapon) {
    case player::Weapon::Sword:
      crossFade(this->*clips.sword, kArcher, kClipFade);
      break;
    case player::Weapon::Bow:
      crossFade(this->*clips.bow, kArcher, kClipFade);
      break;
    case player::Weapon::Unarmed:
      if (clips.unarmedFades) {
        crossFade(this->*clips.unarmed, kArcher, kClipFade);
      } else {
        play(this->*clips.unarmed, kArcher);
      }
      break;
  }
}

// The four runs on foot differ only in their table. They take no arguments, and describe also
// offers them as operations.
void PlayerRelativeControl::RunForward() {
  runOnFoot(kRunForward);
}

void PlayerRelativeControl::RunBackward() {
  runOnFoot(kRunBackward);
}

void PlayerRelativeControl::RunLeft() {
  runOnFoot(kRunLeft);
}

void PlayerRelativeControl::RunRight() {
  runOnFoot(kRunRight);
}

void PlayerRelativeControl::playerwalkforward() {
  crossFade(playerwalkAnim, kArcher, kClipFade);
}

// Walking back shows the same clip as walking forward; only the movement in step differs.
void PlayerRelativeControl::playerwalkbackward() {
  crossFade(playerwalkAnim, kArcher, kClipFade);
}

void PlayerRelativeControl::PlayerRunDiagonal() {
  play(runPlayerWithoutWeaponForwAnim, kArcher);
}

void PlayerRelativeControl::PlayerwalkDiagonal() {
  play(playerwalkAnim, kArcher);
}

void PlayerRelativeControl::RunForwardWithHorse() {
  const std::optional<player::Weapon> weapon = player::clipWeapon(player::currentWeaponFlags());
  // Returning before either call keeps horse and rider together: without a result neither gets a
  // new clip.
  if (!weapon) {
    return;
  }
  const Clip& rider = *weapon == player::Weapon::Sword ? PlayerRunSwordAnim
                      : *weapon == player::Weapon::Bow ? PlayerRunBowAnim
                                                       : PlayerRunAnim;
  crossFade(HorseRunAnim, kSaddle, kClipFade);
  crossFade(rider, kArcher, kClipFade);
}

void PlayerRelativeControl::RunBackwardWithHorse() {
  RunForwardWithHorse();
}

// As on foot, a push to the right shows the clips named "Right", for horse and rider alike.
void PlayerRelativeControl::RunLeftWithHorse() {
  crossFade(HorseRightTurnAnim, kSaddle, kClipFade);
  crossFade(PlayerRightTurnAnim, kArcher, kClipFade);
}

void PlayerRelativeControl::RunRightWithHorse() {
  crossFade(HorseLeftTurnAnim, kSaddle, kClipFade);
  crossFade(PlayerLeftTurnAnim, kArcher, kClipFade);
}

// Only the horse gets a clip; the rider keeps the one that is playing.
void PlayerRelativeControl::horsewalkforward() {
  crossFade(horsewalkAnim, kSaddle, kClipFade);
}

void PlayerRelativeControl::horsewalkbackward() {
  crossFade(horsewalkAnim, kSaddle, kClipFade);
}

void PlayerRelativeControl::HorseRunDiagonal() {
  play(HorseRunAnim, kSaddle);
  play(PlayerRunAnim, kArcher);
}

// PlayerRunAnim serves the rider at both diagonal gaits; only the horse's clip tells them apart.
void PlayerRelativeControl::HorsewalkDiagonal() {
  play(horsewalkAnim, kSaddle);
  play(PlayerRunAnim, kArcher);
}

// Binds each name to a member: renaming a member leaves its string alone, but a changed string
// changes the name the engine is given. State that the code sets itself, such as myTimer, velocity
// and cameraVelocity, is left out.
void PlayerRelativeControl::describe(engine::ComponentTypeBuilder<PlayerRelativeControl>& t) {
  t.name("PlayerRelativeControl")
      .field("HorseWalking", &P::HorseWalking)
      .field("cameraPivot", &P::cameraPivot)
      .field("forwardSpeed", &P::forwardSpeed)
      .field("backwardSpeed", &P::backwardSpeed)
      .field("sidestepSpeed", &P::sidestepSpeed)
      .field("jumpSpeed", &P::jumpSpeed)
      .field("inAirMultiplier", &P::inAirMultiplier)
      .field("rotationSpeed", &P::rotationSpeed)
      .field("absJoyPos", &P::absJoyPos)
      .field("runPlayerWithoutWeaponForwAnim", &P::runPlayerWithoutWeaponForwAnim)
      .field("runPlayerWithSwordForwAnim", &P::runPlayerWithSwordForwAnim)
      .field("runPlayerWithBowForwAnim", &P::runPlayerWithBowForwAnim)
      .field("runPlayerWithoutWeaponBackAnim", &P::runPlayerWithoutWeaponBackAnim)
      .field("runPlayerWithSwordBackAnim", &P::runPlayerWithSwordBackAnim)
      .field("runPlayerWithBowBackAnim", &P::runPlayerWithBowBackAnim)
      .field("attackPlayerWithoutWeaponAnim1", &P::attackPlayerWithoutWeaponAnim1)
      .field("attackPlayerWithoutWeaponAnim2", &P::attackPlayerWithoutWeaponAnim2)
      .field("attackPlayerWithSwordAnim1", &P::attackPlayerWithSwordAnim1)
      .field("attackPlayerWithSwordAnim2", &P::attackPlayerWithSwordAnim2)
      .field("attackPlayerWithBowAnim", &P::attackPlayerWithBowAnim)
      .field("runPlayerWithoutWeaponRightAnim", &P::runPlayerWithoutWeaponRightAnim)
      .field("runPlayerWithSwordRightAnim", &P::runPlayerWithSwordRightAnim)
      .field("runPlayerWithBowRightAnim", &P::runPlayerWithBowRightAnim)
      .field("runPlayerWithoutWeaponLeftAnim", &P::runPlayerWithoutWeaponLeftAnim)
      .field("runPlayerWithSwordLeftAnim", &P::runPlayerWithSwordLeftAnim)
      .field("runPlayerWithBowLeftAnim", &P::runPlayerWithBowLeftAnim)
      .field("idlePlayerWithoutWeaponAnim", &P::idlePlayerWithoutWeaponAnim)
      .field("idlePlayerWithSwordAnim", &P::idlePlayerWithSwordAnim)
      .field("idlePlayerWithBowAnim", &P::idlePlayerWithBowAnim)
      .field("jumpPlayerWithoutWeaponAnim", &P::jumpPlayerWithoutWeaponAnim)
      .field("playerwalkAnim", &P::playerwalkAnim)
      .field("HorseGetOnAnim", &P::HorseGetOnAnim)
      .field("HorseGetOffAnim", &P::HorseGetOffAnim)
      .field("HorseIdleAnim", &P::HorseIdleAnim)
      .field("HorseRunAnim", &P::HorseRunAnim)
      .field("HorseJumpAnim", &P::HorseJumpAnim)
      .field("HorseLeftTurnAnim", &P::HorseLeftTurnAnim)
      .field("HorseRightTurnAnim", &P::HorseRightTurnAnim)
      .field("HorseAttackWithBowAnim", &P::HorseAttackWithBowAnim)
      .field("horsewalkAnim", &P::horsewalkAnim)
      .field("Horsetwolegjump", &P::Horsetwolegjump)
      .field("PlayerGetOnAnim", &P::PlayerGetOnAnim)
      .field("PlayerGetOffAnim", &P::PlayerGetOffAnim)
      .field("PlayerIdleAnim", &P::PlayerIdleAnim)
      .field("PlayerRunAnim", &P::PlayerRunAnim)
      .field("PlayerRunSwordAnim", &P::PlayerRunSwordAnim)
      .field("PlayerRunBowAnim", &P::PlayerRunBowAnim)
      .field("PlayerJumpAnim", &P::PlayerJumpAnim)
      .field("PlayerLeftTurnAnim", &P::PlayerLeftTurnAnim)
      .field("PlayerRightTurnAnim", &P::PlayerRightTurnAnim)
      .field("PlayerAttackWithBowAnim", &P::PlayerAttackWithBowAnim)
      .field("playertwoleghorseAnim", &P::playertwoleghorseAnim)
      .field("runPlayerBackAnim", &P::runPlayerBackAnim)
      .field("runPlayerForwAnim", &P::runPlayerForwAnim)
      .field("runPlayerAimForwAnim", &P::runPlayerAimForwAnim)
      .field("runPlayerAimBackAnim", &P::runPlayerAimBackAnim)
      .field("runPlayerAimRightAnim", &P::runPlayerAimRightAnim)
      .field("runPlayerAimLeftAnim", &P::runPlayerAimLeftAnim)
      .field("idlePlayerAnim", &P::idlePlayerAnim)
      .field("shootFrontPlayerAnim", &P::shootFrontPlayerAnim)
      .field("deathAnim", &P::deathAnim)
      .field("FireSound", &P::FireSound)
      .field("cameraHorsePosition", &P::cameraHorsePosition)
      .field("sword", &P::sword)
      .field("bow", &P::bow)
      .field("quiver", &P::quiver)
      .field("horse", &P::horse)
      .field("cameraPivotParent", &P::cameraPivotParent)
      .field("archer", &P::archer)
      .field("isEnabled", &P::isEnabled)
      .field("moving", &P::moving)
      .field("acceleration", &P::acceleration)
      .operation("OnEndGame", &P::OnEndGame)
      .operation("resettimer", &P::resettimer)
      .operation("RunForward", &P::RunForward)
      .operation("RunBackward", &P::RunBackward)
      .operation("RunLeft", &P::RunLeft)
      .operation("RunRight", &P::RunRight)
      .operation("playerwalkforward", &P::playerwalkforward)
      .operation("playerwalkbackward", &P::playerwalkbackward)
      .operation("PlayerRunDiagonal", &P::PlayerRunDiagonal)
      .operation("PlayerwalkDiagonal", &P::PlayerwalkDiagonal)
      .operation("RunForwardWithHorse", &P::RunForwardWithHorse)
      .operation("RunBackwardWithHorse", &P::RunBackwardWithHorse)
      .operation("RunLeftWithHorse", &P::RunLeftWithHorse)
      .operation("RunRightWithHorse", &P::RunRightWithHorse)
      .operation("horsewalkforward", &P::horsewalkforward)
      .operation("horsewalkbackward", &P::horsewalkbackward)
      .operation("HorseRunDiagonal", &P::HorseRunDiagonal)
      .operation("HorsewalkDiagonal", &P::HorsewalkDiagonal);
}
