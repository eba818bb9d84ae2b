#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "state/PlayerRelativeControlState.h"

namespace engine {
class Animation;
}  // namespace engine

// Moves the player from the virtual joystick and turns it from the touch pad, on foot and on
// horseback: walks for the first 10 s of forward input and runs after that, applies gravity
// through the character controller, slides the camera pivot, places the archer and the camera
// for riding or walking, and picks the archer's and the horse's clips from the combat flags.
class PlayerRelativeControl : public engine::Behaviour, public PlayerRelativeControlState {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;

  std::shared_ptr<const engine::AudioClip> HorseWalking;
  engine::Ref<engine::Transform> cameraPivot;
  float forwardSpeed = 1.0f;  // units per second; running is 1.5 times this
  float backwardSpeed = 1.0f;
  float sidestepSpeed = 1.0f;
  float jumpSpeed = 8.0f;
  float inAirMultiplier = 0.25f;
  engine::Vector2 rotationSpeed{50.0f, 25.0f};  // degrees per second per unit of touch pad
  engine::Vector2 absJoyPos;
  engine::Ref<engine::Transform> thisTransform;
  engine::Ref<engine::CharacterController> character;
  engine::Vector3 cameraVelocity;  // units per second of the pivot's local x and z
  engine::Vector3 velocity;        // fall velocity, units per second

  Clip runPlayerWithoutWeaponForwAnim;
  Clip runPlayerWithSwordForwAnim;
  Clip runPlayerWithBowForwAnim;
  Clip runPlayerWithoutWeaponBackAnim;
  Clip runPlayerWithSwordBackAnim;
  Clip runPlayerWithBowBackAnim;
  Clip attackPlayerWithoutWeaponAnim1;
  Clip attackPlayerWithoutWeaponAnim2;
  Clip attackPlayerWithSwordAnim1;
  Clip attackPlayerWithSwordAnim2;
  Clip attackPlayerWithBowAnim;
  Clip runPlayerWithoutWeaponRightAnim;
  Clip runPlayerWithSwordRightAnim;
  Clip runPlayerWithBowRightAnim;
  Clip runPlayerWithoutWeaponLeftAnim;
  Clip runPlayerWithSwordLeftAnim;
  Clip runPlayerWithBowLeftAnim;
  Clip idlePlayerWithoutWeaponAnim;
  Clip idlePlayerWithSwordAnim;
  Clip idlePlayerWithBowAnim;
  Clip jumpPlayerWithoutWeaponAnim;
  Clip playerwalkAnim;
  Clip HorseGetOnAnim;
  Clip HorseGetOffAnim;
  Clip HorseIdleAnim;
  Clip HorseRunAnim;
  Clip HorseJumpAnim;
  Clip HorseLeftTurnAnim;
  Clip HorseRightTurnAnim;
  Clip HorseAttackWithBowAnim;
  Clip horsewalkAnim;
  Clip Horsetwolegjump;
  Clip PlayerGetOnAnim;
  Clip PlayerGetOffAnim;
  Clip PlayerIdleAnim;
  Clip PlayerRunAnim;
  Clip PlayerRunSwordAnim;
  Clip PlayerRunBowAnim;
  Clip PlayerJumpAnim;
  Clip PlayerLeftTurnAnim;
  Clip PlayerRightTurnAnim;
  Clip PlayerAttackWithBowAnim;
  Clip playertwoleghorseAnim;
  Clip runPlayerBackAnim;
  Clip runPlayerForwAnim;
  Clip runPlayerAimForwAnim;
  Clip runPlayerAimBackAnim;
  Clip runPlayerAimRightAnim;
  Clip runPlayerAimLeftAnim;
  Clip idlePlayerAnim;
  Clip shootFrontPlayerAnim;
  Clip deathAnim;

  std::shared_ptr<const engine::AudioClip> FireSound;
  bool startFireSound = false;
  engine::Ref<engine::Transform> cameraHorsePosition;
  engine::Quaternion cameraHorseRotation;
  engine::Vector3 cameraArcherPosition;
  engine::Quaternion cameraArcherRotation;
  engine::Ref<engine::SceneObject> sword;
  engine::Ref<engine::SceneObject> bow;
  engine::Ref<engine::SceneObject> quiver;
  engine::Ref<engine::Transform> horse;
  engine::Ref<engine::Transform> cameraPivotParent;
  engine::Ref<engine::Transform> archer;
  engine::Vector2 camRotation;  // degrees this frame: turn (x) and tilt (y)
  bool isEnabled = false;
  bool moving = false;
  engine::Vector3 acceleration;
  std::string textTime;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  std::int32_t fraction = 0;  // hundredths of a second

  void setUp() override;
  void step() override;
  void guiPass() override;

  void OnEndGame();
  void resettimer();

  // The archer's clips of one on-foot run, by weapon; the four runs' table is in the source.
  struct RunClips;

  // On foot.
  void RunForward();
  void RunBackward();
  void RunLeft();
  void RunRight();
  void playerwalkforward();
  void playerwalkbackward();
  void PlayerRunDiagonal();
  void PlayerwalkDiagonal();

  // On horseback.
  void RunForwardWithHorse();
  void RunBackwardWithHorse();
  void RunLeftWithHorse();
  void RunRightWithHorse();
  void horsewalkforward();
  void horsewalkbackward();
  void HorseRunDiagonal();
  void HorsewalkDiagonal();

  static void describe(engine::ComponentTypeBuilder<PlayerRelativeControl>& t);

 private:
  engine::Animation& animationOn(std::string_view objectName) const;
  void play(const Clip& clip, std::string_view objectName) const;
  void crossFade(const Clip& clip, std::string_view objectName, float fadeSeconds) const;
  void assignLayers(std::string_view objectName, int firstLayer,
                    std::initializer_list<Clip PlayerRelativeControl::*> clips) const;
  void setSaddleVisible(bool visible) const;

  // One of the four on-foot runs, with the clip of the weapon the flags choose.
  void runOnFoot(const RunClips& clips) const;
  void showWeapon() const;
  void placeForRiding() const;
  void turnAndTilt(float dt);
  void idleOnHorse() const;
  void jumpOnHorse(float h, float v) const;
};
