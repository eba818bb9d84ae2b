#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/projectile.h"
#include "combat/stickTo.h"
#include "engine/animation/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/ZoomCamera.h"
#include "state/FireButtonState.h"
#include "state/ScreenSizeAtStart.h"

namespace combat {
struct KillRow;
}  // namespace combat

// The archer's combat controller. It turns the fire, jump, mount and dismount keys and the
// touches on its controls into the weapon, horse, jump and fire flags that the movement
// controller reads; a fire press serves a shot for 2 s, running the bow draw-and-release each
// frame, and schedules the hit test 3 s after the press. It draws the kill, score and best
// labels (and, for character "1", a jump button) and keeps the stored best score up to date.
class FireButton : public engine::Behaviour, public ScreenSizeAtStart, public FireButtonState {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;
  using Sound = std::shared_ptr<const engine::AudioClip>;
  using Image = std::shared_ptr<const engine::Texture>;
  using Template = engine::Ref<engine::SceneObject>;

  FireButton();

  static void describe(engine::ComponentTypeBuilder<FireButton>& t);

  std::string death1;
  std::string death2;
  std::string death3;
  std::string death4;
  std::int32_t bestScore = 0;  // last best score written by the step
  Image horseTexture;
  std::shared_ptr<const engine::GuiSkin> mySkin;  // custom styles 0 and 1
  std::int32_t counter = 0;                       // kills in this level
  engine::Ref<engine::SceneObject> Stag1Empty;
  engine::Ref<engine::SceneObject> Stag2Empty;
  engine::Ref<engine::SceneObject> Stag3Empty;
  engine::Ref<engine::SceneObject> Stag4Empty;
  engine::Ref<engine::SceneObject> Stag5Empty;
  engine::Ref<engine::SceneObject> Stag6Empty;
  engine::Ref<engine::SceneObject> Stag7Empty;
  engine::Ref<engine::SceneObject> Stag8Empty;
  engine::Ref<engine::SceneObject> Stag9Empty;
  engine::Ref<engine::SceneObject> Stag10Empty;
  engine::Ref<engine::SceneObject> Stag11Empty;
  engine::Ref<engine::SceneObject> Stag12Empty;
  engine::Ref<engine::SceneObject> Stag13Empty;
  engine::Ref<engine::SceneObject> Stag14Empty;
  engine::Ref<engine::SceneObject> Stag15Empty;
  engine::Ref<engine::SceneObject> Stag16Empty;
  Clip die;
  std::int32_t touchCount = 0;
  bool isFired = false;
  Image FireTexture;
  Image JumpTexture;
  Template bloodEfect;
  Image FireNot;
  bool istexFire = true;  // false while a fire press is being served
  engine::Rect rectFire;  // touch area of the fire control, pixels from the bottom-left
  Clip shootFrontPlayerAnim;
  Clip attackPlayerWithoutWeaponAnim1;
  Clip attackPlayerWithoutWeaponAnim2;
  Clip attackPlayerWithSwordAnim1;
  Clip attackPlayerWithSwordAnim2;
  Clip attackPlayerWithBowAnim;  // the string hold follows the shot clip that plays instead
  Clip HorseAttackWithBowAnim;
  Clip PlayerAttackWithBowAnim;
  Clip tempStandingAnim;     // the archer's shot on foot
  Clip tempHorseAttackAnim;  // the archer's shot on horseback
  Template prefebBlood;
  Template prefebDirt;
  Sound dieSound;
  Sound FireSound;
  float native_width = 1280.0f;  // design resolution of the GUI scale, pixels
  float native_height = 800.0f;
  engine::Ref<engine::SceneObject> muzzelFlash;
  engine::RaycastHit hit;
  engine::Ref<engine::Animation> idle_Anim;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::SceneObject> horseOfPlayer;
  bool isShooting = true;
  std::int32_t forRandomAttack = 1;  // which unarmed or sword clip: 0 or 1
  std::int32_t forWeapon = 1;
  bool startFireSound = false;
  std::int32_t enemyPower = 10;
  engine::Ref<engine::Transform> archer;
  engine::Ref<engine::Transform> sword;
  engine::Ref<engine::Transform> bow;  // its parent holds the child "bowStringHand"
  engine::Ref<engine::Transform> quiver;
  std::vector<engine::Ref<engine::Transform>> arrows;
  engine::Ref<engine::Transform> horse;
  engine::Ref<engine::Transform> rightHand;  // the bone that holds a drawn arrow
  std::int32_t currentArrow = 0;             // index into arrows of the next arrow to draw
  std::vector<engine::Vector3> arrowsQuiverPosition;
  std::vector<engine::Vector3> arrowsQuiverRotation;  // Euler angles, degrees
  engine::Vector3 tempArrowPos;  // quiver pose of the arrow being drawn, to put it back
  engine::Vector3 tempArrowRot;
  bool arrowGrabbed = false;  // an arrow was taken from the quiver in this draw
  bool arrowGrabbed_Horse = false;
  engine::Ref<stickTo> stickToScript;
  engine::Rect rectJump;
  bool istexJump = true;  // false: a jump is requested
  engine::Rect rectWeapon;
  bool istexWeaponChange = true;
  bool weaponChangeAllowed = true;
  bool fireAllowed = true;  // a new shot may start
  engine::Ref<ZoomCamera> zoomScript;
  engine::Ref<projectile> script;
  engine::Ref<engine::SceneObject> horseOn;   // the mount control
  engine::Ref<engine::SceneObject> horseOff;  // the dismount control
  // Left-handed play, set by the player's settings: the jump button, the fire and weapon
  // touch areas and the score labels sit mirrored about the screen's vertical middle line,
  // with the on-screen controls.
  bool mirroredControls = false;

  void setUp() override;
  void step() override;
  void guiPass() override;

  // One frame of the bow shot, on foot and on horseback.
  void AttackWithBowNoHorse();
  void AttackWithBowWithHorse();

  // Timed callbacks.
  void FireAllowedTrue();
  void checkHit();
  void StartSoundAgain();
  void jumpFalse();
  void getOnFalse();
  void getOfFalse();
  void playIdleNowTrue();
  void ZoomCameraTrue();
  void WeaponChangeAllowedTrue();

 private:
  // An area where it lies for the player's hand: mirrored about the screen's vertical middle
  // line for left-handed play (a GUI rectangle or a touch area alike, x being the same).
  engine::Rect touchArea(const engine::Rect& area, float screenWidth) const;
  // Plays the first clip when forRandomAttack is 1, the second when it is 0.
  void playAttack(const Clip& first, const char* firstField, const Clip& second,
                  const char* secondField);
  void attackWithBow(const Clip& shotClip, const char* shotField);
  void refillQuiver();
  void stowArrow(std::size_t index);
  void mount();
  void dismount();
  // Counts, scores, marks, bloodies and removes an animal that the shot killed.
  void kill(engine::SceneObject& animal, const combat::KillRow& row);
};
