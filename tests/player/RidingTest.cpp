/*
 * Checks what PlayerRelativeControl does on horseback and in the moment of getting on or off. Each
 * test drives the controller through the static flags of FireButtonState, the stick axes and in
 * some cases the static myTimer, steps a number of frames, and reads the outcome off the scene:
 * the archer's parent and pose, the camera's local pose, the saddle's renderer, and the clips
 * playing on the archer and the saddle. The flags outlive a single test, so the tests rely on
 * PlayerWorld to set them up afresh.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/Camera.h"
#include "player/PlayerRelativeControl.h"
#include "state/FireButtonState.h"
#include "tests/engine/MathAssertions.h"
#include "tests/player/PlayerWorld.h"

using engine::Vector3;
using test::anglesNear;
using test::PlayerWorld;
using test::vectorNear;

namespace {

// ------------------------------------------------------------------ placement

struct PlacementCase {
  const char* name;
  // The state being switched to; the test first spends three frames in the opposite one.
  bool riding;
  // Relative to the camera pivot, as is cameraAngles.
  Vector3 cameraPosition;
  Vector3 cameraAngles;
};

class PlacementTest : public PlayerWorld, public testing::WithParamInterface<PlacementCase> {};

// Flips enableHorse for one frame and compares world poses across it. The archer changes parent,
// to the horse's last spine bone or back to its on-foot parent, so its local pose has to be
// recomputed for the world pose to stay put.
TEST_P(PlacementTest, MovesTheArcherKeepingItsPoseAndPinsTheCamera) {
  const PlacementCase& c = GetParam();
  // Hidden beforehand, so that finding it enabled after a mount shows that the controller turned
  // it on.
  saddleRenderer->setEnabled(false);
  FireButtonState::enableHorse = !c.riding;
  stepFrames(3);
  const Vector3 archerAt = archer->transform().position();
  const engine::Quaternion archerTurn = archer->transform().rotation();

  FireButtonState::enableHorse = c.riding;
  stepFrames(1);
  engine::Transform& expectedParent = c.riding ? spine->transform() : archerParent->transform();
  EXPECT_EQ(archer->transform().parent().tryGet(), &expectedParent);
  EXPECT_PRED_FORMAT3(vectorNear, archer->transform().position(), archerAt, 1e-3f);
  EXPECT_PRED_FORMAT3(test::sameRotation, archer->transform().rotation(), archerTurn, 1e-4f);
  EXPECT_PRED_FORMAT3(vectorNear, camera->transform().localPosition(), c.cameraPosition, 1e-6f);
  EXPECT_PRED_FORMAT3(anglesNear, camera->transform().localEulerAngles(), c.cameraAngles, 1e-3f);
  if (c.riding) {
    EXPECT_TRUE(saddleRenderer->enabled());
  }

  // Put back every frame.
  camera->transform().setLocalPosition({5.0f, 5.0f, 5.0f});
  camera->transform().setLocalEulerAngles({0.0f, 40.0f, 0.0f});
  stepFrames(1);
  EXPECT_PRED_FORMAT3(vectorNear, camera->transform().localPosition(), c.cameraPosition, 1e-6f);
  EXPECT_PRED_FORMAT3(anglesNear, camera->transform().localEulerAngles(), c.cameraAngles, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Riding, PlacementTest,
    testing::Values(PlacementCase{"Mount", true, {0.8248644f, 1.478552f, -4.059288f}, {3, 0, 0}},
                    PlacementCase{
                        "Dismount", false, {0.8248644f, 0.703126f, -2.907867f}, {0, 0, 0}}),
    test::CaseName());

// The dismount itself does not hide the saddle; an idle frame on foot does. That takes a centred
// stick and playIdleNow together, so each of the first two phases on foot withholds one of them
// and the last supplies both.
TEST_F(PlayerWorld, SaddleStaysVisibleAfterADismountUntilTheFirstIdleFrame) {
  FireButtonState::enableHorse = true;
  stepFrames(2);
  ASSERT_TRUE(saddleRenderer->enabled());

  FireButtonState::enableHorse = false;
  // Pushed before the dismount frame runs: playIdleNow is already true from SetUp, so a centred
  // stick here would count as idling at once.
  setJoystick(0, 1);
  stepFrames(30);
  EXPECT_TRUE(saddleRenderer->enabled());

  FireButtonState::playIdleNow = false;
  setJoystick(0, 0);
  stepFrames(5);
  EXPECT_TRUE(saddleRenderer->enabled());

  FireButtonState::playIdleNow = true;
  stepFrames(1);
  EXPECT_FALSE(saddleRenderer->enabled());
}

// ------------------------------------------------------------------ clips on horseback

struct RideClipCase {
  const char* name;
  float h;
  float v;
  bool running;
  bool getOn;
  bool jump;
  // Compared as a whole set, so a leftover clip that is still playing fails the case just as a
  // missing one does.
  std::set<std::string> riderPlays;
  std::set<std::string> horsePlays;
};

class RideClipTest : public PlayerWorld, public testing::WithParamInterface<RideClipCase> {};

// Rider and horse are judged separately because one input can give them unrelated clips: in
// WalkDuringMount the rider keeps PlayerGetOnAnim while the horse already plays horsewalkAnim.
// When several requests fall in one frame the last wins: a full diagonal shows PlayerRunAnim and
// horsewalkAnim during a mount, but DiagonalThenIdle, with getOn false, ends on the idle clips.
TEST_P(RideClipTest, TheLastClipRequestOnEachModelShows) {
  const RideClipCase& c = GetParam();
  // Leaves a looping on-foot clip on the archer, which the riding clip then has to replace.
  stepFrames(2);  // on foot, idling
  FireButtonState::enableHorse = true;
  FireButtonState::getOn = c.getOn;
  FireButtonState::getOff = c.getOn;
  FireButtonState::jump = c.jump;
  if (c.running) {
    // A negative myTimer is what makes the horse run: with v = 1, RunForward expects HorseRunAnim,
    // while WalkDuringMount leaves the timer alone and expects horsewalkAnim.
    PlayerRelativeControl::myTimer = -1.0f;
  }
  setJoystick(c.h, c.v);
  // Long enough for the clips being replaced to stop, so that only the winning one is left in the
  // set.
  stepFrames(60);
  EXPECT_EQ(playing(*archerAnimation), c.riderPlays);
  EXPECT_EQ(playing(*saddleAnimation), c.horsePlays);
}

// Columns: h, v, running, getOn, jump; the bow is selected.
INSTANTIATE_TEST_SUITE_P(
    Input, RideClipTest,
    testing::Values(
        RideClipCase{"MountAtRest", 0, 0, false, 1, 0, {"PlayerGetOnAnim"}, {"HorseGetOnAnim"}},
        RideClipCase{"IdleAfterMount", 0, 0, false, 0, 0, {"PlayerIdleAnim"}, {"HorseIdleAnim"}},
        RideClipCase{"WalkDuringMount", 0, 1, false, 1, 0, {"PlayerGetOnAnim"}, {"horsewalkAnim"}},
        RideClipCase{"RunForward", 0, 1, true, 0, 0, {"PlayerRunBowAnim"}, {"HorseRunAnim"}},
        RideClipCase{"RunBackward", 0, -1, true, 0, 0, {"PlayerRunBowAnim"}, {"HorseRunAnim"}},
        RideClipCase{
            "StickRight", 1, 0, false, 0, 0, {"PlayerRightTurnAnim"}, {"HorseRightTurnAnim"}},
        RideClipCase{
            "StickLeft", -0.7f, 0.3f, false, 1, 0, {"PlayerLeftTurnAnim"}, {"HorseLeftTurnAnim"}},
        RideClipCase{
            "JumpAtRestRears", 0, 0, false, 0, 1, {"playertwoleghorseAnim"}, {"Horsetwolegjump"}},
        RideClipCase{"JumpMoving", 0, 1, false, 0, 1, {"PlayerJumpAnim"}, {"HorseJumpAnim"}},
        RideClipCase{
            "JumpWithAnyAxis", 0.2f, 0, false, 0, 1, {"PlayerJumpAnim"}, {"HorseJumpAnim"}},
        RideClipCase{
            "DiagonalWalkDuringMount", 1, 1, false, 1, 0, {"PlayerRunAnim"}, {"horsewalkAnim"}},
        RideClipCase{
            "DiagonalRunDuringMount", 1, -1, true, 1, 0, {"PlayerRunAnim"}, {"HorseRunAnim"}},
        RideClipCase{"DiagonalThenIdle", -1, 1, false, 0, 0, {"PlayerIdleAnim"}, {"HorseIdleAnim"}},
        RideClipCase{"DiagonalJump", 1, 1, false, 1, 1, {"PlayerJumpAnim"}, {"HorseJumpAnim"}}),
    test::CaseName());

// SetUp has already cleared noWeaponSelected, so clearing bowSelected leaves the run without a
// weapon to choose a clip by. Nothing is requested on either model: the archer's on-foot idle
// keeps looping and the saddle, which was never given a clip, plays none.
TEST_F(PlayerWorld, RunningOnHorsebackWithoutAWeaponFlagChangesNoClip) {
  stepFrames(2);  // the archer idles on foot
  FireButtonState::enableHorse = true;
  FireButtonState::bowSelected = false;
  PlayerRelativeControl::myTimer = -1.0f;
  setJoystick(0, 1);
  stepFrames(60);
  EXPECT_EQ(playing(*archerAnimation), std::set<std::string>{"idlePlayerAnim"});
  EXPECT_EQ(playing(*saddleAnimation), std::set<std::string>{});
}

// The end state cannot tell whether a diagonal clip was requested and then overridden by the jump,
// as both end on the jump clips. The probe therefore looks inside each frame, after the player's
// step and before the animation pass settles the requests.
TEST_F(PlayerWorld, FullDiagonalOnHorsebackDuringAJumpPlaysNoDiagonalClip) {
  bool diagonalRequested = false;
  test::StepProbe& probe = spawn("Probe").addComponent<test::StepProbe>();
  probe.onStep = [&] {
    // Latched, so a request in any one of the 30 frames is remembered to the end.
    diagonalRequested = diagonalRequested || saddleAnimation->isPlaying("horsewalkAnim") ||
                        archerAnimation->isPlaying("PlayerRunAnim");
  };
  FireButtonState::enableHorse = true;
  FireButtonState::getOn = true;
  FireButtonState::jump = true;
  setJoystick(1, 1);
  stepFrames(30);
  EXPECT_FALSE(diagonalRequested);
  EXPECT_TRUE(archerAnimation->isPlaying("PlayerJumpAnim"));
  EXPECT_TRUE(saddleAnimation->isPlaying("HorseJumpAnim"));
}

}  // namespace
