/*
 * Tests the player's control component in a small world, one frame at a time: set-up, the walk-run
 * timer, speeds, clips, gates, weapons, the camera pivot and the timer text. A test sets the
 * joystick, mouse axes and flags, steps some frames and then reads transforms, playing clips or
 * log lines. The flags and the run timer are static, so they are shared state that a test sets for
 * itself after its first frames. A timer below zero means running, and 60 frames make one second.
 */
#include "player/PlayerRelativeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/ComponentRegistry.h"
#include "state/FireButtonState.h"
#include "tests/engine/MathAssertions.h"
#include "tests/player/PlayerWorld.h"

using engine::Vector3;
using test::PlayerWorld;
using test::vectorNear;

namespace {

// ------------------------------------------------------------------ set-up

TEST_F(PlayerWorld, SetUpAssignsTheLayerTableAndLoopsTheDeathClip) {
  // The clip is made to play once, so the Loop found below can only come from the component's
  // set-up. It has to be in place before the first frame, which is when set-up runs.
  auto once =
      std::make_shared<const engine::AnimationClip>("deathAnim", 1.0f, engine::WrapMode::Once);
  control->deathAnim = once;
  archerAnimation->addClip(once);
  stepFrames(1);

  // Names the animation component that holds the clip, since the layers are spread over the archer
  // and the saddle.
  struct Layer {
    engine::Animation* model;
    const char* clip;
    int layer;
  };
  const Layer layers[] = {
      {archerAnimation, "runPlayerWithoutWeaponForwAnim", 21},
      {archerAnimation, "attackPlayerWithBowAnim", 31},
      {archerAnimation, "idlePlayerWithBowAnim", 40},
      {archerAnimation, "jumpPlayerWithoutWeaponAnim", 41},
      {archerAnimation, "playerwalkAnim", 62},
      {saddleAnimation, "HorseGetOnAnim", 42},
      {saddleAnimation, "HorseJumpAnim", 48},
      {saddleAnimation, "HorseAttackWithBowAnim", 49},
      {saddleAnimation, "Horsetwolegjump", 60},
      {archerAnimation, "playertwoleghorseAnim", 61},
      {archerAnimation, "PlayerGetOnAnim", 50},
      {archerAnimation, "PlayerRightTurnAnim", 57},
      {archerAnimation, "PlayerJumpAnim", 58},
      {archerAnimation, "PlayerAttackWithBowAnim", 59},
  };
  for (const Layer& l : layers) {
    SCOPED_TRACE(l.clip);
    EXPECT_EQ(l.model->state(l.clip)->layer(), l.layer);
  }
  // The wrap mode is read from the animation's state, as the clip itself is const and stays at
  // Once.
  EXPECT_EQ(archerAnimation->state("deathAnim")->wrapMode(), engine::WrapMode::Loop);
  EXPECT_FLOAT_EQ(PlayerRelativeControl::myTimer, 10.0f);
}

TEST_F(PlayerWorld, StartsAtThePlayerSpawnWhenThereIsOne) {
  // The spawn point must exist before the first frame, because the player is placed during set-up.
  spawn("PlayerSpawn").transform().setPosition({12.0f, 0.0f, -7.0f});
  stepFrames(1);
  const Vector3 p = player->transform().position();
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.z, -7.0f, 1e-4f);
}

// Content refers to clips and operations by name, so renaming one in the code without its
// registration would break that link. No world is needed, since the registry is global.
TEST(PlayerRelativeControlType, ContentReachesEveryClipAndTheBindableOperations) {
  const engine::ComponentType* type =
      engine::ComponentRegistry::global().find("PlayerRelativeControl");
  ASSERT_NE(type, nullptr);
  // EXPECT lets the loop go on, so one run lists all the missing names.
  for (const test::ClipField& f : test::clipFields()) {
    EXPECT_NE(type->findField(f.name), nullptr) << f.name;
  }
  for (const char* op : {"OnEndGame", "resettimer", "RunForwardWithHorse", "HorsewalkDiagonal"}) {
    EXPECT_NE(type->findOperation(op), nullptr) << op;
  }
}

// ------------------------------------------------------------------ walk-run timer

struct Hold {
  // One stretch of constant stick input; a case plays its stretches one after another without a
  // reset between them.
  float h;
  float v;
  double seconds;
};
struct TimerCase {
  const char* name;
  std::vector<Hold> holds;
  // Whether the timer must end below zero.
  bool running;
  const char* lastLine;  // the last "walk" or "run" line; null when none is expected
};

class WalkRunTimerTest : public PlayerWorld, public testing::WithParamInterface<TimerCase> {};

TEST_P(WalkRunTimerTest, RunsAfterTenSecondsOfForwardInput) {
  const TimerCase& c = GetParam();
  // The frames at rest come first and their log lines are dropped, so the lines read below belong
  // to the holds.
  stepFrames(2);
  world.log().clear();
  for (const Hold& hold : c.holds) {
    setJoystick(hold.h, hold.v);
    stepSeconds(hold.seconds);
  }
  EXPECT_EQ(PlayerRelativeControl::myTimer < 0.0f, c.running)
      << "myTimer = " << PlayerRelativeControl::myTimer;
  // Stays empty when neither word was logged. That is what a null lastLine asks for, so the
  // backward case proves silence for the whole hold and not just at its end.
  std::string last;
  for (const std::string& line : logLines()) {
    if (line == "walk" || line == "run") {
      last = line;
    }
  }
  EXPECT_EQ(last, c.lastLine ? c.lastLine : "");
}

// The timer starts at 10 and counts down. Letting go puts it back, so 6 s, a short rest and 6 s
// leave 4. Sideways input only pauses it: 6 + 4.5 = 10.5 s of forward input crosses zero although
// 3 s of sidestep lie between. Small equal deflections pause it too, while a full diagonal counts.
// Once running, a sidestep does not end the run.
INSTANTIATE_TEST_SUITE_P(
    Holds, WalkRunTimerTest,
    testing::Values(
        TimerCase{"ForwardWalksForTenSeconds", {{0, 1, 9.5}}, false, "walk"},
        TimerCase{"ForwardRunsAfterTenSeconds", {{0, 1, 10.5}}, true, "run"},
        TimerCase{"BackwardRunsSilently", {{0, -1, 10.5}}, true, nullptr},
        TimerCase{"FullDiagonalCounts", {{1, -1, 10.5}}, true, "run"},
        TimerCase{"LettingGoStartsOver", {{0, 1, 6}, {0, 0, 0.1}, {0, 1, 6}}, false, "walk"},
        TimerCase{"SidewaysKeepsTheCount", {{0, 1, 6}, {1, 0.2f, 3}, {0, 0.5f, 4.5}}, true, "run"},
        TimerCase{"SidewaysDoesNotCount", {{0, 1, 5}, {-1, 0, 8}}, false, "walk"},
        TimerCase{
            "PartDiagonalKeepsTheCount", {{0, 1, 6}, {0.3f, 0.3f, 2}, {0, 1, 4.5}}, true, "run"},
        TimerCase{"RunningLastsThroughSideways", {{0, 1, 10.5}, {1, 0, 2}}, true, "run"}),
    test::CaseName());

// ------------------------------------------------------------------ speeds

struct SpeedCase {
  const char* name;
  float h;
  float v;
  bool running;
  // In the player's own axes, x to the right and z forward.
  Vector3 perSecond;  // with forwardSpeed 2 and sidestepSpeed 3
};

class SpeedTest : public PlayerWorld, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, MovesRelativeToTheWayThePlayerFaces) {
  const SpeedCase& c = GetParam();
  control->forwardSpeed = 2.0f;
  control->sidestepSpeed = 3.0f;
  // The quarter turn makes local and world axes differ, so movement along the world's axes would
  // fail the test.
  player->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
  stepFrames(2);
  if (c.running) {
    // Set after the frames at rest, because a centred stick puts the timer back to 10.
    PlayerRelativeControl::myTimer = -1.0f;
  }
  const float timerBefore = PlayerRelativeControl::myTimer;
  const Vector3 start = player->transform().position();
  setJoystick(c.h, c.v);
  // 60 frames are one second, so the distance moved equals the speed in the case.
  stepFrames(60);
  Vector3 moved = player->transform().position() - start;
  // Height is left out; only the movement on the ground is compared.
  moved.y = 0.0f;
  // Facing +x, local forward is world +x and local right is world -z.
  const Vector3 expected{c.perSecond.z, 0.0f, -c.perSecond.x};
  EXPECT_PRED_FORMAT3(vectorNear, moved, expected, 0.01f);
  // Selects the half diagonal, where the timer must stand exactly still. The values are compared
  // without tolerance because nothing may be subtracted at all.
  if (std::abs(c.h) == std::abs(c.v) && std::abs(c.h) < 1.0f) {
    EXPECT_EQ(PlayerRelativeControl::myTimer, timerBefore);
  }
}

// About 0.707, the share of a unit length that falls on each axis at 45 degrees.
const float kDiag = std::sqrt(0.5f);

// Forward speed does not depend on how far the stick is pushed: 0.3 walks at 2 like 1 does. A
// sidestep does scale, 0.5 × 3 = 1.5. The half diagonal has length 1, so forwardSpeed is not
// applied there, while a full one has length 2 walking and 3 running. In the last case the
// direction {-1, 0, 0.2} is brought to length 1 and then to 3, giving about -2.94 and 0.59.
INSTANTIATE_TEST_SUITE_P(
    Joystick, SpeedTest,
    testing::Values(SpeedCase{"Walk", 0, 1, false, {0, 0, 2}},
                    SpeedCase{"WalkAtPartForward", 0, 0.3f, false, {0, 0, 2}},
                    SpeedCase{"Run", 0, 1, true, {0, 0, 3}},
                    SpeedCase{"WalkBackward", 0, -1, false, {0, 0, -2}},
                    SpeedCase{"RunBackward", 0, -1, true, {0, 0, -3}},
                    SpeedCase{"HalfDiagonalIsUnscaled", 0.5f, 0.5f, false, {kDiag, 0, kDiag}},
                    SpeedCase{"FullDiagonalWalk", 1, 1, false, {2 * kDiag, 0, 2 * kDiag}},
                    SpeedCase{"FullDiagonalRun", -1, 1, true, {-3 * kDiag, 0, 3 * kDiag}},
                    SpeedCase{"SidestepScalesWithTheStick", 0.5f, 0, false, {1.5f, 0, 0}},
                    SpeedCase{"SidestepWithSomeForward", -1, 0.2f, false,
                              Vector3{-1, 0, 0.2f}.normalized() * 3.0f}),
    test::CaseName());

// ------------------------------------------------------------------ clips on foot

struct FootClipCase {
  // The flags are written as 0 and 1 in the table below, in the order of these fields.
  const char* name;
  float h;
  float v;
  bool running;
  bool sword;
  bool bow;
  bool none;
  bool playIdleNow;
  bool getOff;
  bool jump;
  // The complete set of clips that may be playing at the end, so a clip left over from an earlier
  // request fails the case.
  std::set<std::string> archerPlays;
};

class FootClipTest : public PlayerWorld, public testing::WithParamInterface<FootClipCase> {};

TEST_P(FootClipTest, TheLastClipRequestOfTheFrameShows) {
  const FootClipCase& c = GetParam();
  stepFrames(2);
  // All six flags are written in each case, because they are static and would otherwise keep
  // whatever value they had.
  FireButtonState::swordSelected = c.sword;
  FireButtonState::bowSelected = c.bow;
  FireButtonState::noWeaponSelected = c.none;
  FireButtonState::playIdleNow = c.playIdleNow;
  FireButtonState::getOff = c.getOff;
  FireButtonState::jump = c.jump;
  if (c.running) {
    // Comes after the two frames at rest, which would undo it.
    PlayerRelativeControl::myTimer = -1.0f;
  }
  setJoystick(c.h, c.v);
  stepFrames(60);
  // When several requests fall into one frame, the last one decides. A jump replaces the walk
  // clip, and with playIdleNow set a full diagonal ends on the idle clip.
  EXPECT_EQ(playing(*archerAnimation), c.archerPlays);
}

// Columns: h, v, running, sword, bow, no weapon, playIdleNow, getOff, jump.
INSTANTIATE_TEST_SUITE_P(
    Input, FootClipTest,
    testing::Values(
        FootClipCase{"ForwardWalk", 0, 1, false, 0, 1, 0, 1, 0, 0, {"playerwalkAnim"}},
        FootClipCase{"BackwardWalk", 0, -1, false, 0, 1, 0, 1, 0, 0, {"playerwalkAnim"}},
        FootClipCase{"ForwardRunBow", 0, 1, true, 0, 1, 0, 1, 0, 0, {"runPlayerWithBowForwAnim"}},
        FootClipCase{
            "SwordBeforeBow", 0, 1, true, 1, 1, 1, 1, 0, 0, {"runPlayerWithSwordForwAnim"}},
        FootClipCase{
            "ForwardRunUnarmed", 0, 1, true, 0, 0, 1, 1, 0, 0, {"runPlayerWithoutWeaponForwAnim"}},
        // No clip request: the archer keeps the idle of the frames before.
        FootClipCase{"NoWeaponFlagNoRunClip", 0, 1, true, 0, 0, 0, 1, 0, 0, {"idlePlayerAnim"}},
        FootClipCase{"BackwardRunBow", 0, -1, true, 0, 1, 0, 1, 0, 0, {"runPlayerWithBowBackAnim"}},
        FootClipCase{"StickRightShowsRightClip",
                     1,
                     0,
                     false,
                     0,
                     1,
                     0,
                     1,
                     0,
                     0,
                     {"runPlayerWithBowRightAnim"}},
        FootClipCase{"StickRightUnarmed",
                     0.6f,
                     0.1f,
                     false,
                     0,
                     0,
                     1,
                     1,
                     0,
                     0,
                     {"runPlayerWithoutWeaponRightAnim"}},
        FootClipCase{
            "StickLeftSword", -1, 0, false, 1, 0, 0, 1, 0, 0, {"runPlayerWithSwordLeftAnim"}},
        FootClipCase{"RestIdles", 0, 0, false, 0, 1, 0, 1, 0, 0, {"idlePlayerAnim"}},
        FootClipCase{
            "RestWithoutIdleShowsDismount", 0, 0, false, 0, 1, 0, 0, 1, 0, {"PlayerGetOffAnim"}},
        FootClipCase{
            "JumpComesLast", 0, 1, false, 0, 1, 0, 1, 0, 1, {"jumpPlayerWithoutWeaponAnim"}},
        FootClipCase{"FullDiagonalWalk", 1, 1, false, 0, 1, 0, 0, 0, 0, {"playerwalkAnim"}},
        FootClipCase{"FullDiagonalRunAnyWeapon",
                     -1,
                     -1,
                     true,
                     1,
                     0,
                     0,
                     0,
                     0,
                     0,
                     {"runPlayerWithoutWeaponForwAnim"}},
        FootClipCase{"FullDiagonalThenIdle", 1, 1, false, 0, 1, 0, 1, 0, 0, {"idlePlayerAnim"}},
        FootClipCase{
            "FullDiagonalJump", 1, 1, false, 0, 1, 0, 0, 0, 1, {"jumpPlayerWithoutWeaponAnim"}}),
    test::CaseName());

TEST_F(PlayerWorld, FullDiagonalPlaysItsClipAndThenIdlesInTheSameFrame) {
  int framesWithWalkRequested = 0;
  test::StepProbe& probe = spawn("Probe").addComponent<test::StepProbe>();
  // The probe looks in the middle of a frame, while the checks after stepFrames see only its end.
  // That is how the test can tell a clip that was requested and then replaced from one that was
  // never requested. The lambda refers to the local counter, so the world must not step after this
  // test's body ends.
  probe.onStep = [&] {
    if (archerAnimation->isPlaying("playerwalkAnim")) {
      ++framesWithWalkRequested;
    }
  };
  stepFrames(2);
  setJoystick(1, 1);
  world.log().clear();
  stepFrames(30);
  // Exactly 30 also rules out the two frames at rest, which the probe watched as well.
  EXPECT_EQ(framesWithWalkRequested, 30);
  EXPECT_EQ(world.log().count("walk"), 30u);
  EXPECT_EQ(playing(*archerAnimation), std::set<std::string>{"idlePlayerAnim"});
}

// ------------------------------------------------------------------ gates

struct GateCase {
  const char* name;
  float maxHealth;
  bool fireSelected;
  // Expected outcomes: whether the mouse turns the player and whether the stick moves it.
  bool turns;
  bool moves;
};

class GateTest : public PlayerWorld, public testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, HealthStopsEverythingAndAShotStopsMotionOnly) {
  const GateCase& c = GetParam();
  stepFrames(2);
  FireButtonState::MAX_HEALTH = c.maxHealth;
  FireButtonState::fireSelected = c.fireSelected;
  // Puts the pivot off its resting place, so that smoothing would visibly pull it back and a
  // blocked frame can be told from a quiet one.
  pivot->transform().setLocalPosition({0.5f, 1.6f, 0.0f});
  const Vector3 start = player->transform().position();
  world.input().setAxis("Mouse X", 1.0f);
  setJoystick(0, 1);
  stepFrames(30);

  const float yaw = player->transform().eulerAngles().y;
  // The turning speed is 50 degrees per second, so 30 frames give 25. Together with the next
  // check, the yaw is either the full turn or exactly zero, and a partial turn fails both ways.
  EXPECT_EQ(std::abs(yaw - 25.0f) < 0.01f, c.turns) << "yaw " << yaw;
  EXPECT_EQ(yaw == 0.0f, !c.turns);
  const Vector3 moved = player->transform().position() - start;
  // The squared length of 0.01 stands for a distance of 0.1, well below what half a second of
  // walking covers.
  EXPECT_EQ(moved.sqrMagnitude() > 0.01f, c.moves);
  if (!c.moves) {
    // Compared exactly, so not even a small drop from gravity is allowed while motion is blocked.
    EXPECT_EQ(moved, Vector3::zero());
    EXPECT_EQ(pivot->transform().localPosition().x, 0.5f);  // no smoothing either
  }
  if (c.maxHealth <= 0.0f) {
    // With no health left the archer shows "idle", which is a different clip from the
    // "idlePlayerAnim" of a living player at rest.
    EXPECT_EQ(playing(*archerAnimation), std::set<std::string>{"idle"});
  }
}

// The last case combines both gates: turning is blocked as well, so the health gate holds even
// while a shot is in progress.
INSTANTIATE_TEST_SUITE_P(Flags, GateTest,
                         testing::Values(GateCase{"Alive", 1000, false, true, true},
                                         GateCase{"ShotInProgress", 1000, true, true, false},
                                         GateCase{"HealthZero", 0, false, false, false},
                                         GateCase{"HealthNegativeDuringShot", -5, true, false,
                                                  false}),
                         test::CaseName());

// Input of any size turns and moves the archer by bounded amounts: a joystick pushed beyond
// its end moves as at its end, and a touch pad's huge value leaves the pose finite.
TEST_F(PlayerWorld, OutsizedAxisValuesLeaveThePoseFiniteAndTheSpeedAsAtFullTilt) {
  auto finite = [](const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  stepFrames(2);
  const Vector3 start = player->transform().position();
  setJoystick(0, 1);
  stepFrames(30);
  // The distance at full tilt is measured and not written down, so the test holds for other
  // default speeds too.
  const float fullTilt = (player->transform().position() - start).magnitude();
  // Without this a player that never moves would pass, as both distances and the tolerance would
  // be zero.
  ASSERT_GT(fullTilt, 0.1f);

  player->transform().setPosition(start);
  // The square of 1e30 is beyond the range of a float, so normalising the raw stick vector would
  // divide by infinity. The two half seconds of forward input are far short of the ten that start
  // a run, so both measure a walk.
  setJoystick(0, 1e30f);
  stepFrames(30);
  EXPECT_NEAR((player->transform().position() - start).magnitude(), fullTilt, 0.01f * fullTilt);

  // Multiplied by the turning speed of 50 this would be 5e38, more than a float can hold, and an
  // infinite angle would spoil the rotation and then the position.
  world.input().setAxis("Mouse X", 1e37f);
  world.input().setAxis("Mouse Y", -1e37f);
  stepFrames(30);
  EXPECT_TRUE(finite(player->transform().position()));
  EXPECT_TRUE(finite(player->transform().eulerAngles()));
  EXPECT_TRUE(finite(pivot->transform().localEulerAngles()));
}

TEST_F(PlayerWorld, TurnsAndTiltsOnlyOnTheGroundAndLogsTheRotationSpeed) {
  stepFrames(2);
  world.log().clear();
  world.input().setAxis("Mouse X", 1.0f);
  world.input().setAxis("Mouse Y", 1.0f);
  stepFrames(60);
  EXPECT_NEAR(player->transform().eulerAngles().y, 50.0f, 0.01f);
  // A tilt of -25 degrees reads as 335, because the angles are reported from 0 to 360.
  EXPECT_NEAR(pivot->transform().localEulerAngles().x, 360.0f - 25.0f, 0.01f);  // pitched up
  // One line per frame, with the speeds for both axes, shows that the component handled the mouse
  // in all 60 frames.
  EXPECT_EQ(world.log().count("Rotationspeed(50.0, 25.0)"), 60u);

  // The component reads the field anew in each frame, so a change counts from the next one.
  control->rotationSpeed = {15.0f, 10.0f};
  stepFrames(1);
  EXPECT_EQ(logLines().back(), "Rotationspeed(15.0, 10.0)");

  // Lifted off the ground, the touch pad does nothing.
  player->transform().setPosition({0.0f, 50.0f, 0.0f});
  stepFrames(1);  // the move of this frame leaves the controller airborne
  // Read only now, since the frame before may still have turned the player.
  const float yaw = player->transform().eulerAngles().y;
  world.log().clear();
  // In half a second the player falls about 9.81 × 0.5 + 9.81 × 0.25 / 2 = 6 units, so from a
  // height of 50 it stays airborne throughout.
  stepFrames(30);
  EXPECT_EQ(player->transform().eulerAngles().y, yaw);
  EXPECT_EQ(world.log().count("Rotationspeed(15.0, 10.0)"), 0u);
}

// ------------------------------------------------------------------ weapons

struct WeaponCase {
  // Three flags go in; the two expectations cover the sword and the bow, and the quiver must
  // follow the bow.
  bool none;
  bool sword;
  bool bow;
  bool swordShown;
  bool bowShown;
};

class WeaponTest : public PlayerWorld, public testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponTest, ShowsTheSelectedWeaponAndTheLastFlagWins) {
  const WeaponCase& c = GetParam();
  FireButtonState::noWeaponSelected = c.none;
  FireButtonState::swordSelected = c.sword;
  FireButtonState::bowSelected = c.bow;
  stepFrames(1);
  EXPECT_EQ(sword->activeSelf(), c.swordShown);
  EXPECT_EQ(bow->activeSelf(), c.bowShown);
  EXPECT_EQ(quiver->activeSelf(), c.bowShown);
}

// The flags act in the order none, sword, bow, and a later one overrides an earlier one: none with
// sword shows the sword, and sword with bow shows the bow. With no flag set nothing is switched,
// so both weapons stay visible.
INSTANTIATE_TEST_SUITE_P(Flags, WeaponTest,
                         testing::Values(WeaponCase{true, false, false, false, false},
                                         WeaponCase{false, true, false, true, false},
                                         WeaponCase{false, false, true, false, true},
                                         WeaponCase{true, true, false, true, false},
                                         WeaponCase{false, true, true, false, true},
                                         WeaponCase{false, false, false, true, true}));

// ------------------------------------------------------------------ camera pivot

struct GlideCase {
  // The depth follows from the jump speed as a quarter of it, backwards: 8 gives -2 and 4 gives
  // -1.
  float jumpSpeed;
  float depth;  // the pivot's local z while airborne
};

class AirborneTest : public PlayerWorld, public testing::WithParamInterface<GlideCase> {};

TEST_P(AirborneTest, PivotGlidesBackWhileAirborneAndHomeAfterLanding) {
  const GlideCase& c = GetParam();
  control->jumpSpeed = c.jumpSpeed;
  // High enough that the two seconds of falling, about 39 units, end far above the ground.
  player->transform().setPosition({0.0f, 100.0f, 0.0f});
  setJoystick(1, 1);
  stepFrames(1);
  // Taken after one frame, when the controller already counts as airborne, so the distances below
  // contain no step made on the ground.
  const Vector3 start = player->transform().position();
  float lastZ = 0.0f;
  for (int i = 0; i < 120; ++i) {
    stepFrames(1);
    const float z = pivot->transform().localPosition().z;
    // The glide may only go backwards or stand still, which together with the lower bound rules
    // out swinging around the target. ASSERT stops at the first bad frame instead of reporting up
    // to 120.
    ASSERT_LE(z, lastZ);
    ASSERT_GE(z, c.depth - 1e-4f);  // no overshoot
    lastZ = z;
  }
  EXPECT_NEAR(lastZ, c.depth, 0.01f);
  // Walking the diagonal at 1 unit per second, a quarter of it in the air.
  Vector3 moved = player->transform().position() - start;
  moved.y = 0.0f;
  // 0.25 units per second for 2 s is 0.5 along the diagonal, or about 0.354 on each axis.
  const float along = 0.25f * 2.0f * std::sqrt(0.5f);
  EXPECT_PRED_FORMAT3(vectorNear, moved, (Vector3{along, 0.0f, along}), 0.005f);
  // The fall speeds up by gravity every frame, on top of the step of gravity itself:
  // 9.81 t + 9.81 t^2 / 2 over t = 2 s.
  EXPECT_NEAR(start.y - player->transform().position().y, 39.24f, 0.5f);

  // Just above the ground, so the player lands quickly and most of the three seconds is left for
  // the pivot to glide home. The fall speed must be zero again after landing, or the next fall
  // would start with it.
  player->transform().setPosition({0.0f, 0.5f, 0.0f});
  stepSeconds(3.0);
  EXPECT_NEAR(pivot->transform().localPosition().z, 0.0f, 0.01f);
  EXPECT_EQ(control->velocity, Vector3::zero());
}

INSTANTIATE_TEST_SUITE_P(JumpSpeed, AirborneTest,
                         testing::Values(GlideCase{8.0f, -2.0f}, GlideCase{4.0f, -1.0f}));

TEST_F(PlayerWorld, SidewaysInputSlidesThePivotAgainstTheStick) {
  stepFrames(2);
  setJoystick(0.8f, 0.2f);
  stepSeconds(3.0);
  // The pivot settles at the negative of the stick's sideways value. Height is compared exactly
  // because sliding must not touch it, and the timer because sideways input does not count.
  EXPECT_NEAR(pivot->transform().localPosition().x, -0.8f, 0.01f);
  EXPECT_EQ(pivot->transform().localPosition().y, 1.6f);
  EXPECT_EQ(PlayerRelativeControl::myTimer, 10.0f);
  setJoystick(0, 0);
  stepSeconds(3.0);
  EXPECT_NEAR(pivot->transform().localPosition().x, 0.0f, 0.01f);
}

// ------------------------------------------------------------------ timer text and operations

TEST_F(PlayerWorld, TimerTextFollowsTheTimerWhileItIsAboveZero) {
  stepFrames(1);
  // The text is minutes, seconds and hundredths, so the starting value of 10 reads 00:10:00.
  EXPECT_EQ(control->textTime, "00:10:00");
  setJoystick(1, 0);  // sideways: the timer holds still
  struct Shown {
    float timer;
    const char* text;
  };
  // 75.25 is 1 minute, 15 seconds and 25 hundredths. The order matters: at -3 and at 0 the text is
  // not rewritten, so it still shows the 00:00:50 left by the step before.
  for (const Shown& s : {Shown{75.25f, "01:15:25"}, Shown{0.5f, "00:00:50"},
                         Shown{-3.0f, "00:00:50"}, Shown{0.0f, "00:00:50"}}) {
    PlayerRelativeControl::myTimer = s.timer;
    stepFrames(1);
    EXPECT_EQ(control->textTime, s.text) << "myTimer " << s.timer;
  }
  control->resettimer();
  EXPECT_EQ(PlayerRelativeControl::myTimer, 10.0f);
  // Resetting also clears the parts from which the text is made; the sum checks the three at once.
  EXPECT_EQ(control->minutes + control->seconds + control->fraction, 0);
}

TEST_F(PlayerWorld, OnEndGameStopsStepsAndGuiPasses) {
  stepFrames(2);
  // Calls the operation by name, the way content does, and the assertion ensures that the name was
  // found.
  ASSERT_TRUE(control->invoke("OnEndGame"));
  const Vector3 start = player->transform().position();
  setJoystick(0, 1);
  // A value unlike the one on display: a step that still ran would count it down, and a GUI pass
  // that still ran would change the text from 00:10:00.
  PlayerRelativeControl::myTimer = 5.0f;
  stepFrames(30);
  EXPECT_EQ(player->transform().position(), start);
  EXPECT_EQ(PlayerRelativeControl::myTimer, 5.0f);
  EXPECT_EQ(control->textTime, "00:10:00");
}

}  // namespace
