/*
 * Runs the player's controls, the bow shot and the scoring of kills. The GUI pass turns keys and
 * touches into flags and, on a fire press, opens a two-second window and schedules a separate hit
 * test. While the window is open, step() replays the attack and poses the current arrow from the
 * shot clip's time. The hit test comes after the window and decides the kill by a camera ray, so
 * the arrow seen flying and the animal counted are not linked. Several flags read backwards:
 * fireAllowed, istexFire and istexJump are false while their action is wanted or running.
 */
#include "combat/FireButton.h"

#include <array>
#include <string>

#include "combat/ArrowPose.h"
#include "combat/KillTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Required.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/GameControllerState.h"
#include "state/PersistedKeys.h"
#include "wildlife/DeathAnimPlay.h"

namespace {

const bool kRegistered = engine::registerComponent<FireButton>();

// Seconds.
constexpr float kShotWindow = 2.0f;
// Longer than the shot window: a press at 0 s closes its window at 2 s and is tested at 3 s, by
// which time a second shot may already be running.
constexpr float kHitTestDelay = 3.0f;
constexpr float kJumpOnFoot = 1.0f;
constexpr float kJumpOnHorse = 2.0f;
constexpr float kMountClip = 0.9f;
constexpr float kZoomBack = 0.1f;
constexpr float kHorseAttackFade = 0.2f;

constexpr float kMaxHealth = 1000.0f;

constexpr const char* kRightHandBone = "Bip01 R Hand";

// The object is looked up by name on each call and used without a test, so it must exist under
// exactly that name.
engine::Animation& animationOf(engine::World& world, const char* objectName) {
  return *world.find(objectName)->getComponent<engine::Animation>();
}

// Switches off each object of the tree itself, not just the root, by walking down through the
// children.
void deactivateTree(engine::SceneObject& object) {
  object.setActive(false);
  for (engine::Transform* child : object.transform().children()) {
    deactivateTree(child->object());
  }
}

}  // namespace

FireButton::FireButton() : ScreenSizeAtStart(world().screen()) {}

// The operation names are the strings given to schedule() in this class, so renaming one here
// means changing its callers too.
void FireButton::describe(engine::ComponentTypeBuilder<FireButton>& t) {
  t.name("FireButton")
      .field("death1", &FireButton::death1)
      .field("death2", &FireButton::death2)
      .field("death3", &FireButton::death3)
      .field("death4", &FireButton::death4)
      .field("horseTexture", &FireButton::horseTexture)
      .field("mySkin", &FireButton::mySkin)
      .field("Stag1Empty", &FireButton::Stag1Empty)
      .field("Stag2Empty", &FireButton::Stag2Empty)
      .field("Stag3Empty", &FireButton::Stag3Empty)
      .field("Stag4Empty", &FireButton::Stag4Empty)
      .field("Stag5Empty", &FireButton::Stag5Empty)
      .field("Stag6Empty", &FireButton::Stag6Empty)
      .field("Stag7Empty", &FireButton::Stag7Empty)
      .field("Stag8Empty", &FireButton::Stag8Empty)
      .field("Stag9Empty", &FireButton::Stag9Empty)
      .field("Stag10Empty", &FireButton::Stag10Empty)
      .field("Stag11Empty", &FireButton::Stag11Empty)
      .field("Stag12Empty", &FireButton::Stag12Empty)
      .field("Stag13Empty", &FireButton::Stag13Empty)
      .field("Stag14Empty", &FireButton::Stag14Empty)
      .field("Stag15Empty", &FireButton::Stag15Empty)
      .field("Stag16Empty", &FireButton::Stag16Empty)
      .field("die", &FireButton::die)
      .field("FireTexture", &FireButton::FireTexture)
      .field("JumpTexture", &FireButton::JumpTexture)
      .field("bloodEfect", &FireButton::bloodEfect)
      .field("FireNot", &FireButton::FireNot)
      .field("shootFrontPlayerAnim", &FireButton::shootFrontPlayerAnim)
      .field("attackPlayerWithoutWeaponAnim1", &FireButton::attackPlayerWithoutWeaponAnim1)
      .field("attackPlayerWithoutWeaponAnim2", &FireButton::attackPlayerWithoutWeaponAnim2)
      .field("attackPlayerWithSwordAnim1", &FireButton::attackPlayerWithSwordAnim1)
      .field("attackPlayerWithSwordAnim2", &FireButton::attackPlayerWithSwordAnim2)
      .field("attackPlayerWithBowAnim", &FireButton::attackPlayerWithBowAnim)
      .field("HorseAttackWithBowAnim", &FireButton::HorseAttackWithBowAnim)
      .field("PlayerAttackWithBowAnim", &FireButton::PlayerAttackWithBowAnim)
      .field("tempStandingAnim", &FireButton::tempStandingAnim)
      .field("tempHorseAttackAnim", &FireButton::tempHorseAttackAnim)
      .field("prefebBlood", &FireButton::prefebBlood)
      .field("prefebDirt", &FireButton::prefebDirt)
      .field("dieSound", &FireButton::dieSound)
      .field("FireSound", &FireButton::FireSound)
      .field("native_width", &FireButton::native_width)
      .field("native_height", &FireButton::native_height)
      .field("muzzelFlash", &FireButton::muzzelFlash)
      .field("idle_Anim", &FireButton::idle_Anim)
      .field("player", &FireButton::player)
      .field("horseOfPlayer", &FireButton::horseOfPlayer)
      .field("archer", &FireButton::archer)
      .field("sword", &FireButton::sword)
      .field("bow", &FireButton::bow)
      .field("quiver", &FireButton::quiver)
      .field("arrows", &FireButton::arrows)
      .field("horse", &FireButton::horse)
      .field("rightHand", &FireButton::rightHand)
      .field("fireAllowed", &FireButton::fireAllowed)
      .field("zoomScript", &FireButton::zoomScript)
      .field("script", &FireButton::script)
      .field("horseOn", &FireButton::horseOn)
      .field("horseOff", &FireButton::horseOff)
      .operation("FireAllowedTrue", &FireButton::FireAllowedTrue)
      .operation("checkHit", &FireButton::checkHit)
      .operation("StartSoundAgain", &FireButton::StartSoundAgain)
      .operation("jumpFalse", &FireButton::jumpFalse)
      .operation("getOnFalse", &FireButton::getOnFalse)
      .operation("getOfFalse", &FireButton::getOfFalse)
      .operation("playIdleNowTrue", &FireButton::playIdleNowTrue)
      .operation("ZoomCameraTrue", &FireButton::ZoomCameraTrue)
      .operation("WeaponChangeAllowedTrue", &FireButton::WeaponChangeAllowedTrue);
}

// ---------------------------------------------------------------- set-up and step

void FireButton::setUp() {
  fireClicked = false;
  forWeapon = 1;
  noWeaponSelected = true;
  swordSelected = false;
  bowSelected = false;
  enableHorse = false;
  jump = false;
  playIdleNow = true;
  startFireSound = true;
  MAX_HEALTH = kMaxHealth;

  const auto w = static_cast<float>(world().screen().width());
  const auto h = static_cast<float>(world().screen().height());
  // Height is taken from the screen width, which makes the areas square. On a 1000 by 600 screen
  // the fire area is at x 850, y 30 and measures 100 by 100.
  rectFire = {0.85f * w, 0.05f * h, 0.1f * w, 0.1f * w};
  rectJump = {0.85f * w, 0.25f * h, 0.1f * w, 0.1f * w};
  rectWeapon = {0.8f * w, 0.65f * h, 0.1f * w, 0.1f * w};

  // The arrows must be at rest in the quiver when this runs. Their local poses at this moment are
  // the places that stowArrow() later gives back, relative to the quiver.
  arrowsQuiverPosition.assign(arrows.size(), engine::Vector3::zero());
  arrowsQuiverRotation.assign(arrows.size(), engine::Vector3::zero());
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    arrowsQuiverPosition[i] = arrows[i]->localPosition();
    arrowsQuiverRotation[i] = arrows[i]->localEulerAngles();
  }

  // The string point is searched for under the bow's parent, not under the bow. The GUI pass and
  // the shot both use it without a test.
  stickToScript = bow->parent()->find("bowStringHand")->object().getComponent<stickTo>();
}

void FireButton::step() {
  engine::Store& store = world().store();
  // Only a score above the stored best is written, so the store is saved once per improvement and
  // not on every step.
  if (store.getInt(PersistedKeys::kBestScore) < score) {
    bestScore = score;
    store.setInt(PersistedKeys::kBestScore, score);
    store.save();
  }

  // True means that no shot is running. The GUI pass clears it on a press and FireAllowedTrue()
  // sets it again, so the attack code below runs on each step in between.
  if (fireAllowed) {
    return;
  }
  if (!enableHorse) {
    if (noWeaponSelected) {
      playAttack(attackPlayerWithoutWeaponAnim1, "attackPlayerWithoutWeaponAnim1",
                 attackPlayerWithoutWeaponAnim2, "attackPlayerWithoutWeaponAnim2");
    }
    if (swordSelected) {
      playAttack(attackPlayerWithSwordAnim1, "attackPlayerWithSwordAnim1",
                 attackPlayerWithSwordAnim2, "attackPlayerWithSwordAnim2");
    }
    if (bowSelected) {
      AttackWithBowNoHorse();
    }
  } else if (bowSelected) {
    AttackWithBowWithHorse();
  }
}

void FireButton::playAttack(const Clip& first, const char* firstField, const Clip& second,
                            const char* secondField) {
  // The GUI pass draws this number only while no shot is wanted, so the same clip is chosen
  // through a whole window. A value other than 0 or 1 plays nothing.
  if (forRandomAttack == 1) {
    animationOf(world(), "ArcherPlayer")
        .play(engine::required(first, firstField).name(), engine::PlayMode::StopAll);
  } else if (forRandomAttack == 0) {
    animationOf(world(), "ArcherPlayer")
        .play(engine::required(second, secondField).name(), engine::PlayMode::StopAll);
  }
}

// ---------------------------------------------------------------- GUI pass

engine::Rect FireButton::touchArea(const engine::Rect& area, float screenWidth) const {
  if (!mirroredControls) {
    return area;
  }
  // Reflects the area about the middle of the screen and keeps its size: on a 1000 wide screen an
  // area at x 850 that is 100 wide moves to x 50.
  return {screenWidth - area.x - area.width, area.y, area.width, area.height};
}

void FireButton::guiPass() {
  engine::World& w = world();
  engine::Gui& gui = engine::Gui::of(w);
  engine::Store& store = w.store();
  engine::Input& input = w.input();
  const auto width = [&w] { return static_cast<float>(w.screen().width()); };
  const auto height = [&w] { return static_cast<float>(w.screen().height()); };
  const engine::GuiSkin& skin = engine::required(mySkin, "mySkin");

  if (store.getString(PersistedKeys::kPlayer) == PersistedKeys::kPlayerOneText) {
    if (gui.button(touchArea({0.8f * width(), 0.52f * height(), 0.15f * width(), 0.15f * height()},
                             width()),
                   JumpTexture, skin.customStyle(0))) {
      istexJump = false;
    }
  }
  gui.label({0.0f, 0.4f * height(), 0.1f * width(), 0.1f * width()},
            "KILL : 16/" + std::to_string(counter), skin.customStyle(0));
  // Mirrored, the score labels make room for the mount control on the left.
  gui.label(
      touchArea({0.027f * width(), 0.2f * height(), 0.2f * width(), 0.2f * height()}, width()),
      "Score: " + std::to_string(score), skin.customStyle(1));
  gui.label(
      touchArea({0.027f * width(), 0.28f * height(), 0.2f * width(), 0.2f * height()}, width()),
      "Best : " + std::to_string(store.getInt(PersistedKeys::kBestScore)), skin.customStyle(1));

  // The bow is selected again in each pass, which overrides the bare-handed choice made in
  // setUp().
  noWeaponSelected = false;
  swordSelected = false;
  bowSelected = true;

  if (input.key("RightControl")) {
    mount();
  }
  if (input.key("Escape")) {
    dismount();
  }

  if (input.key("Space")) {
    istexJump = false;
  }
  // False is a request to jump, from the button or the key. It is used up here even if a jump is
  // still running, so requests made during a jump are dropped and not queued.
  if (!istexJump) {
    istexJump = true;
    if (!jump) {
      jump = true;
      // The jump flag blocks a second schedule until this callback clears it, after 1 s on foot or
      // 2 s on the horse.
      schedule("jumpFalse", enableHorse ? kJumpOnHorse : kJumpOnFoot);
    }
  }

  const engine::Rect weaponArea = touchArea(rectWeapon, width());
  const engine::Rect fireArea = touchArea(rectFire, width());
  for (const engine::Touch& touch : input.touches()) {
    if (weaponArea.contains(touch.position)) {
      istexWeaponChange = false;
    }
  }

  // A press sets this to false and nothing in this pass sets it back. It stays so until
  // FireAllowedTrue(), so a short tap still gives a full window.
  if (input.key("LeftControl")) {
    istexFire = false;
  }
  for (const engine::Touch& touch : input.touches()) {
    if (fireArea.contains(touch.position)) {
      istexFire = false;
    }
  }

  // The resting state, also entered on the first pass after a window closes, where it clears up
  // whatever the shot left behind.
  if (istexFire) {
    forRandomAttack = w.random().range(0, 2);
    fireSelected = false;
    fireClicked = false;
    deactivateTree(*muzzelFlash);
    isShooting = false;
    engine::Transform& arrow = *arrows.at(static_cast<std::size_t>(currentArrow));
    const engine::Transform* holder = arrow.parent().tryGet();
    // The window can close in mid-draw, with the arrow still under the hand. It then goes back to
    // the quiver place that attackWithBow() noted when it last posed this arrow.
    if (holder != nullptr && holder->object().name() == kRightHandBone) {
      arrow.setParent(quiver.get(), false);
      arrow.setLocalPosition(tempArrowPos);
      arrow.setLocalEulerAngles(tempArrowRot);
    }
    // No arrow is drawn now, so the string rests on the bow, also after a window that closed
    // while it was held.
    stickToScript->disabled = true;
  } else {
    fireClicked = true;
    fireSelected = true;
    // Opens one window per press. Clearing the flag first keeps later passes from scheduling the
    // callbacks again while istexFire is still false. With the control held, a new window opens
    // soon after the old one closes, so tests fall about 2 s apart.
    if (fireAllowed) {
      fireAllowed = false;
      schedule("checkHit", kHitTestDelay);
      schedule("FireAllowedTrue", kShotWindow);
    }
  }

  // Set last, after the controls above have been laid out in screen pixels. A 1600 wide screen
  // with a native width of 800 gives a horizontal scale of 2.
  gui.setMatrix(engine::Affine2D::scale({width() / native_width, height() / native_height}));
}

// Zoom is switched off only briefly and returns after 0.1 s, while the getOn and getOff flags stay
// up for the 0.9 s of the clip. From here on shots use the horse's clips and aim point.
void FireButton::mount() {
  world().log().write("InputRightControl");
  zoomScript->setEnabled(false);
  enableHorse = true;
  playIdleNow = false;
  getOn = true;
  getOff = true;
  schedule("getOnFalse", kMountClip);
  schedule("getOfFalse", kMountClip);
  schedule("ZoomCameraTrue", kZoomBack);
  horseOn->setActive(false);
  horseOff->setActive(true);
}

void FireButton::dismount() {
  world().log().write("InputEscape");
  zoomScript->setEnabled(true);
  enableHorse = false;
  playIdleNow = true;
  getOn = false;
  // Still set only if the player gets off before the callback from mount() has cleared it.
  if (getOff) {
    schedule("getOfFalse", kMountClip);
  }
  // Idle is allowed at once above. This later call matters for its other effect, which is to put
  // the archer model back at its parent's origin once the clip time has passed.
  schedule("playIdleNowTrue", kMountClip);
  schedule("ZoomCameraTrue", kZoomBack);
  horseOn->setActive(true);
  horseOff->setActive(false);
}

// ---------------------------------------------------------------- bow shot

void FireButton::AttackWithBowNoHorse() {
  world().log().write("attacking with just player");
  attackWithBow(tempStandingAnim, "tempStandingAnim");
}

void FireButton::AttackWithBowWithHorse() {
  world().log().write("attacking with horse");
  // The horse plays its own clip beside the archer's. It has no part in the timing of the arrow,
  // which follows the archer's shot clip alone.
  animationOf(world(), "horseSaddle")
      .crossFade(engine::required(HorseAttackWithBowAnim, "HorseAttackWithBowAnim").name(),
                 kHorseAttackFade, engine::PlayMode::StopAll);
  attackWithBow(tempHorseAttackAnim, "tempHorseAttackAnim");
}

// All timing comes from the shot clip's normalised time, read afresh every frame.
void FireButton::attackWithBow(const Clip& shotClip, const char* shotField) {
  engine::Animation& archerModel = animationOf(world(), "ArcherPlayer");
  const std::string& shotName = engine::required(shotClip, shotField).name();
  archerModel.play(shotName, engine::PlayMode::StopAll);
  isShooting = true;

  engine::AnimationState& shot = archerModel[shotName];
  // The frame the clip takes over, it is not showing yet.
  if (shot.weight() != 1.0f) {
    return;
  }
  // A clip that runs out within the window starts a new draw: 1.02 becomes 0, which lies before
  // the grab start of 0.12, so this frame leaves the arrow alone.
  if (shot.normalizedTime() > 1.0f) {
    shot.setNormalizedTime(0.0f);
  }
  const float nt = shot.normalizedTime();

  // The hold is timed by the shot clip that plays; attackPlayerWithBowAnim does not run on
  // horseback, so its time would keep the string on the hand after the release.
  stickToScript->disabled = !combat::stringFollowsHand(nt);
  if (!combat::drawsArrow(nt)) {
    return;
  }

  // The arrow is posed in the quiver and in the hand, then set between the two.
  const auto index = static_cast<std::size_t>(currentArrow);
  engine::Transform& arrow = *arrows.at(index);
  // Last frame left the arrow somewhere between quiver and hand. It must be stowed before its
  // world pose is read, or the blend would start from that in-between pose and not from the
  // quiver.
  stowArrow(index);
  // Kept for the GUI pass, which needs them if the window closes before the release.
  tempArrowPos = arrowsQuiverPosition.at(index);
  tempArrowRot = arrowsQuiverRotation.at(index);
  const combat::ArrowPose inQuiver{arrow.position(), arrow.rotation()};
  arrow.setParent(rightHand.get(), false);
  arrow.setLocalPosition(combat::kHandPosition);
  arrow.setLocalEulerAngles(combat::kHandAngles);
  const combat::ArrowPose inHand{arrow.position(), arrow.rotation()};
  // Moving and turning run on separate clocks: at nt 0.22 the arrow has reached the hand, but its
  // turn began only at 0.21 and lasts until about 0.377.
  const combat::ArrowPose drawn = combat::drawnArrowPose(inQuiver, inHand, nt);
  // World values are set while the arrow stays a child of the hand. That parent is what tells the
  // GUI pass that an arrow is drawn.
  arrow.setPosition(drawn.position);
  arrow.setRotation(drawn.rotation);

  // Remembered across frames, since the grab and the release lie far apart in the clip. If frames
  // fall at nt 0.11 and then 0.21, the grab window is missed and the arrow goes back unshot.
  if (combat::grabsArrow(nt)) {
    arrowGrabbed = true;
  }
  if (!combat::releasesArrow(nt)) {
    return;
  }

  // Clearing the flag below limits this to one shot per draw, although the frames after the
  // release point come through here as well.
  if (arrowGrabbed) {
    projectile& shotArrow = *arrow.object().getComponent<projectile>();
    shotArrow.Shoot();
    currentArrow += 1;
    if (static_cast<std::size_t>(currentArrow) >= arrows.size()) {
      // The quiver is empty: every arrow goes back, and this one returns after its flight.
      shotArrow.GoBackToQuiver();
      // Must be reset before the stowArrow() call at the end, which would otherwise get an index
      // past the last arrow. With five arrows, the shot of index 4 makes it 5, and it wraps to 0.
      currentArrow = 0;
      refillQuiver();
    }
    arrowGrabbed = false;
  }
  // Past the release point the next arrow has just been posed at the hand by the code above. This
  // puts it back in the same frame, so it waits in the quiver for the next draw.
  stowArrow(static_cast<std::size_t>(currentArrow));
}

// An arrow in flight, the one just released among them, is not pulled out of the air: it
// finishes its flight from where it was shot and then takes its place in the quiver.
void FireButton::refillQuiver() {
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    projectile& arrow = *arrows[i]->object().getComponent<projectile>();
    if (arrow.inFlight()) {
      arrow.returnAfterThisFlight();
    } else {
      stowArrow(i);
    }
  }
}

void FireButton::stowArrow(std::size_t index) {
  engine::Transform& arrow = *arrows.at(index);
  // The parent comes first, because the local values that follow are measured from the quiver.
  arrow.setParent(quiver.get(), false);
  arrow.setLocalPosition(arrowsQuiverPosition.at(index));
  arrow.setLocalEulerAngles(arrowsQuiverRotation.at(index));
}

// ---------------------------------------------------------------- timed callbacks

void FireButton::FireAllowedTrue() {
  // Both flags must change together. With istexFire left false, the next GUI pass would take the
  // end of this window for a new press and shoot again.
  istexFire = true;
  fireAllowed = true;
}

namespace {

// The kill markers by their number in the kill table.
constexpr std::array<engine::Ref<engine::SceneObject> FireButton::*, combat::kKillMarkers> kMarkers{
    &FireButton::Stag1Empty,  &FireButton::Stag2Empty,  &FireButton::Stag3Empty,
    &FireButton::Stag4Empty,  &FireButton::Stag5Empty,  &FireButton::Stag6Empty,
    &FireButton::Stag7Empty,  &FireButton::Stag8Empty,  &FireButton::Stag9Empty,
    &FireButton::Stag10Empty, &FireButton::Stag11Empty, &FireButton::Stag12Empty,
    &FireButton::Stag13Empty, &FireButton::Stag14Empty, &FireButton::Stag15Empty,
    &FireButton::Stag16Empty};

// Where the ray leaves the main camera, across the view from its bottom-left corner.
constexpr engine::Vector3 kAimOnFoot{0.4666f, 0.5f, 0.0f};
// Fractions of the view, so a little higher than on foot: on a 1000 by 600 view the ray passes
// about 467 across and 331 up.
constexpr engine::Vector3 kAimOnHorse{0.46666f, 0.55222f, 0.0f};
// Longer than the gap between shots fired without a break. With tests at 3, 5 and 7 s, the sound
// plays at 3, is skipped at 5 because it is held back until 5.5, and plays again at 7.
constexpr float kShotSoundPause = 2.5f;  // seconds without another shot sound
constexpr float kBloodLifetime = 3.0f;   // seconds
// The body stays this long so that its death animation can be seen.
constexpr float kRemovalDelay = 4.0f;    // seconds from the hit to the animal's removal

}  // namespace

// Decides the shot by a ray from the main camera, as it is posed now (3 s after the press);
// the flying arrow plays no part. The debug lines of the original tool are left out.
void FireButton::checkHit() {
  // The sound belongs to the test and not to the ray's result, so a miss is heard too.
  if (startFireSound) {
    engine::AudioSource::playClipAtPoint(world(), FireSound, transform().position());
    startFireSound = false;
    schedule("StartSoundAgain", kShotSoundPause);
  }
  engine::Vector3 aim = kAimOnFoot;
  if (enableHorse) {
    aim = kAimOnHorse;
    world().log().write("Fire");
    isFired = true;
  }
  const engine::Ray ray = engine::Camera::main(world())->viewportPointToRay(aim);
  fireClicked = true;
  // Fills the member that kill() later reads for the blood's position. A miss ends here without
  // touching the score.
  if (!engine::PhysicsWorld::of(world()).raycast(ray, hit)) {
    return;
  }
  engine::SceneObject& target = *hit.object();
  const std::string tag = target.tag();
  // Independent of the kill table below: a tag may start this object's own animation, count as a
  // kill, do both or do neither.
  if (combat::isEnemyGroup(tag)) {
    world().log().write("Enemy hitted");
    object().getComponent<engine::Animation>()->play(engine::required(die, "die").name());
  }
  if (const combat::KillRow* row = combat::killRowFor(tag)) {
    kill(target, *row);
  }
}

// Relies on the hit left by the ray test in checkHit(), so it must be called before another ray
// overwrites it.
void FireButton::kill(engine::SceneObject& animal, const combat::KillRow& row) {
  // Markers are numbered from 1 and the array from 0: marker 1 is Stag1Empty at index 0 and marker
  // 16 is at index 15. A number outside 1 to 16 makes at() throw before anything is counted.
  engine::Ref<engine::SceneObject>& marker =
      this->*kMarkers.at(static_cast<std::size_t>(row.marker - 1));
  if (row.markerFirst) {
    marker->setActive(true);
  }
  counter += 1;
  score += row.points;
  // A second score, kept outside this component. It grows by a fixed amount, whatever points the
  // row gives.
  if (row.stageScore) {
    GameControllerState::score += combat::kStageScorePoints;
  }
  if (!row.markerFirst) {
    marker->setActive(true);
  }
  engine::SceneObject& blood = world().instantiate(*bloodEfect, hit.point, transform().rotation());
  world().destroy(blood, kBloodLifetime);
  if (row.deathSound) {
    engine::AudioSource::playClipAtPoint(world(), dieSound, transform().position());
  }
  // The animal stays in the scene for 4 s more, while the next test can come after about 2 s.
  // Shrinking its capsule to nothing keeps that ray from counting the same body twice.
  engine::CapsuleCollider& capsule = *animal.getComponent<engine::CapsuleCollider>();
  capsule.height = 0;
  capsule.radius = 0;
  capsule.center = {capsule.center.x, 0, capsule.center.z};
  animal.getComponent<DeathAnimPlay>()->PlayDiedAnimation();
  world().destroy(animal, kRemovalDelay);
}

void FireButton::StartSoundAgain() {
  startFireSound = true;
}

void FireButton::jumpFalse() {
  jump = false;
}

void FireButton::getOnFalse() {
  getOn = false;
}

void FireButton::getOfFalse() {
  getOff = false;
}

void FireButton::playIdleNowTrue() {
  playIdleNow = true;
  // Clears any offset or turn the model has gathered under its parent, so that idling starts from
  // a straight pose.
  engine::Transform& model = world().find("ArcherPlayer")->transform();
  model.setLocalPosition(engine::Vector3::zero());
  model.setLocalEulerAngles(engine::Vector3::zero());
}

void FireButton::ZoomCameraTrue() {
  zoomScript->setEnabled(true);
}

void FireButton::WeaponChangeAllowedTrue() {
  weaponChangeAllowed = true;
}
