/*
 * Runs a FireButton in a small built scene, feeds it keys and touches, steps the game clock and
 * reads the outcome from the arrows, the log, the draw list and the store. build() must come first
 * in a test, because it creates the rig, fills the fixture's pointers and runs the set-up frame.
 * Timed checks take the moment of a press and step to offsets from it, which fall inside or
 * outside the phases of a shot. Table-driven tests build the scene once, so each row starts from
 * the state the row before it left, and the loops undo what would disturb the next one.
 */
#include "combat/FireButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "combat/projectile.h"
#include "combat/stickTo.h"
#include "engine/animation/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/Texture.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "player/ZoomCamera.h"
#include "state/GameState.h"
#include "state/PersistedKeys.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "tests/engine/MathAssertions.h"

using engine::Animation;
using engine::AnimationClip;
using engine::DrawCommand;
using engine::SceneObject;
using engine::Store;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::WrapMode;
using test::anglesNear;
using test::EngineFixture;
using test::TempDir;
using test::vectorNear;

namespace {

using Clip = std::shared_ptr<const AnimationClip>;

// Touch points in screen pixels from the bottom-left of the default 1280 x 800 screen.
constexpr Vector2 kInFireControl{1100, 50};     // rectFire: (1088, 40, 128, 128)
constexpr Vector2 kInWeaponControl{1030, 530};  // rectWeapon: (1024, 520, 128, 128)
// Lies to the left of both control rectangles, whose left edges are at x 1024 and 1088, so a touch
// here starts nothing until it moves.
constexpr Vector2 kOutside{600, 400};
// The jump button (1024, 416, 192, 120) in GUI pixels from the top-left, as a touch.
constexpr Vector2 kOnJumpButton{1100, 800 - 470};

// The tests use this count for the wrap of currentArrow: the release of arrow 5 takes it back to
// 0.
constexpr int kArrows = 6;
// Local position of an arrow under the right hand once it is fully drawn. An arrow still on its
// way from the quiver is parented to the hand too, so only the distance to this point tells the
// two phases apart.
constexpr Vector3 kHandPose{-0.19f, 0.04f, 0.05f};

// Gives each arrow a place of its own, so that an arrow put back in another one's slot fails the
// check. Arrow 3, for example, sits at (0.06, 0.1, 0) and is turned 15 degrees about z.
Vector3 quiverPlace(int i) {
  return {0.02f * static_cast<float>(i), 0.1f, 0.0f};
}
Vector3 quiverAngles(int i) {
  return {0, 0, 5.0f * static_cast<float>(i)};
}

class FireButtonTest : public EngineFixture {
 protected:
  // Static members such as FireButton::score and FireButton::jump outlive a fixture, so the state
  // is reset both before and after a test to keep the order of the tests from mattering.
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override {
    // Script errors end up in the log and do not stop a test by themselves, so the whole log is
    // searched here. rfind with position 0 can match only at the start of the line, which makes it
    // a prefix test: a line that merely mentions an exception further on passes.
    for (const std::string& line : logLines()) {
      EXPECT_NE(line.rfind("MissingReference in ", 0), 0u) << line;
      EXPECT_NE(line.rfind("Exception in ", 0), 0u) << line;
    }
    GameState::resetToProgramStart();
  }

  // The archer's rig. With shot clips of 2 s, one 2 s shot window draws and releases one arrow.
  void build(float shotSeconds = 2.0f) {
    // The clip length sets the pace of the bow sequence while the shot window stays at 2 s. A 4 s
    // clip is only half played when the window closes, and a 1 s clip plays twice and releases two
    // arrows.
    shot = std::make_shared<const AnimationClip>("shoot", shotSeconds, WrapMode::Loop);
    horseShot = std::make_shared<const AnimationClip>("shootRiding", shotSeconds, WrapMode::Loop);
    horseClip = std::make_shared<const AnimationClip>("horseShoot", 1.0f, WrapMode::Loop);

    SceneObject& playerObject = spawn("Player");
    archer = &spawn("ArcherPlayer", &playerObject);
    archer->addComponent<Animation>().setClips({shot, horseShot});
    hand = &spawn("Bip01 R Hand", archer);
    hand->transform().setLocalPosition({0.3f, 1.4f, 0.3f});
    SceneObject& leftHand = spawn("Bip01 L Hand", archer);
    leftHand.transform().setLocalPosition({-0.3f, 1.4f, 0.6f});
    SceneObject& bow = spawn("Bow", &leftHand);
    stringPoint = &spawn("bowStringHand", &leftHand);
    stringPoint->transform().setLocalPosition({0, 0, -0.05f});
    bowString = &stringPoint->addComponent<stickTo>();
    // While the stickTo component is not disabled, the string point takes the position of this
    // hand. Its rest position, set just above, is what the bow string tests expect to find again
    // after the shot.
    bowString->stickTo1 = &hand->transform();
    quiver = &spawn("Quiver", archer);
    quiver->transform().setLocalPosition({0, 1.2f, -0.2f});
    for (int i = 0; i < kArrows; ++i) {
      SceneObject& a = spawn("Arrow" + std::to_string(i), quiver);
      a.transform().setLocalPosition(quiverPlace(i));
      a.transform().setLocalEulerAngles(quiverAngles(i));
      // The order of this vector is the order in which the arrows are shot, and it is handed to
      // the FireButton unchanged below. fire->currentArrow can therefore be used as an index here.
      arrows.push_back(&a.addComponent<projectile>());
      auto& body = a.addComponent<engine::Rigidbody>();
      body.useGravity = false;
      // Being kinematic and without gravity keeps an arrow at its quiver place until it is shot,
      // so the position checks see only what the scripts did.
      body.isKinematic = true;
      a.addComponent<engine::BoxCollider>();
      a.addComponent<engine::Renderer>();
      a.setLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);  // arrows never block the aim
    }
    muzzleFlash = &spawn("MuzzleFlash", &playerObject);
    spark = &spawn("Spark", muzzleFlash);

    SceneObject& cameraPivot = spawn("CameraOffset");
    cameraPivot.transform().setLocalEulerAngles({25, 0, 0});
    zoom = &spawn("ZoomCam", &cameraPivot).addComponent<ZoomCamera>();
    zoom->origin = &cameraPivot.transform();
    SceneObject& horseObject = spawn("Horse");
    saddle = &spawn("horseSaddle", &horseObject).addComponent<Animation>();
    saddle->setClips({horseClip});
    horseOn = &spawn("horseOn");
    horseOff = &spawn("horseOff");

    // The main camera looks at a wall of the enemy group: every hit test says "Enemy hitted".
    SceneObject& cameraObject = spawn("MainCamera");
    cameraObject.transform().setPosition({0, 1, 0});
    cameraObject.addComponent<engine::Camera>().isMain = true;
    SceneObject& wall = spawn("EnemyWall");
    wall.setTag("Enemy");
    wall.transform().setPosition({0, 1, 30});
    // At 200 by 200 units and 30 units ahead, the wall fills the area around the aim, so a hit
    // test does not depend on the exact point. The time of the log line is then the only thing
    // that varies.
    wall.addComponent<engine::BoxCollider>().size = {200, 200, 1};
    die = std::make_shared<const AnimationClip>("die", 1.0f, WrapMode::Once);
    playerObject.addComponent<Animation>().setClips({die});

    // The 2 by 2 image takes 16 bytes, four for each pixel. The pointer is kept because
    // jumpButtonDrawn() recognises the button by this very texture object.
    jumpImage =
        std::make_shared<const engine::Texture>("jump", 2, 2, std::vector<std::uint8_t>(16, 255));
    // The component is added after the objects it refers to, and its fields are filled before a
    // frame runs, so that its set-up finds them complete.
    fire = &playerObject.addComponent<FireButton>();
    fire->mySkin = std::make_shared<const engine::GuiSkin>(
        "hud", std::vector<engine::GuiStyle>{engine::GuiStyle{}, engine::GuiStyle{}});
    fire->JumpTexture = jumpImage;
    fire->die = die;
    fire->tempStandingAnim = shot;
    fire->tempHorseAttackAnim = horseShot;
    fire->attackPlayerWithBowAnim = shot;
    fire->HorseAttackWithBowAnim = horseClip;
    fire->muzzelFlash = muzzleFlash;
    fire->bow = &bow.transform();
    fire->quiver = &quiver->transform();
    for (projectile* a : arrows) {
      fire->arrows.emplace_back(&a->transform());
    }
    fire->rightHand = &hand->transform();
    fire->zoomScript = zoom;
    fire->horseOn = horseOn;
    fire->horseOff = horseOff;
    stepFrames(1);  // set-up
  }

  float now() { return world.time().time(); }
  // Steps until `seconds` of game time have passed since `from`.
  void stepUntil(float from, float seconds) {
    // Time moves in whole frames, so this stops at the first frame at or after the offset and may
    // overshoot by nearly one frame. If the offset has already passed, no frame runs. Calls that
    // share one `from` must go in rising order.
    while (now() - from < seconds) {
      stepFrames(1);
    }
  }
  // Left Control held for one frame; returns the time of the press.
  float pressFire() {
    world.input().setKey("LeftControl", true);
    stepFrames(1);
    // The key goes up only after the frame that saw it down, and the next frame is the first to
    // notice. The returned time is that of the frame in which the press took effect, so offsets
    // from it are offsets into the shot window.
    world.input().setKey("LeftControl", false);
    return now();
  }
  // Holds fire until the release of the last arrow refills the quiver, still holding it then;
  // false if no refill came within 14 s.
  bool holdFireUntilTheRefill() {
    world.input().setKey("LeftControl", true);
    const float start = now();
    int previous = 0;
    // The refill shows as a step of currentArrow from 5 to 0 between two frames, which is why the
    // value before each frame is kept. Testing for 0 alone would end the loop at once, since the
    // count starts there. With 2 s windows the sixth release falls before 12 s, so the 14 s limit
    // is reached only when shots are missing. The caller has to let go of the key.
    while (!(previous == kArrows - 1 && fire->currentArrow == 0)) {
      if (now() - start >= 14.0f) {
        return false;
      }
      previous = fire->currentArrow;
      stepFrames(1);
    }
    return true;
  }
  Transform& arrow(int i) { return arrows[static_cast<std::size_t>(i)]->transform(); }
  bool inHand(int i) { return arrow(i).parent().tryGet() == &hand->transform(); }
  ::testing::AssertionResult atQuiverPlace(int i) {
    // The parent is checked first because the local position and angles are relative to it and
    // would mean nothing under the hand or in the open world. The failure text carries the arrow's
    // index, as the callers check several arrows in a loop.
    Transform& t = arrow(i);
    if (t.parent().tryGet() != &quiver->transform()) {
      return ::testing::AssertionFailure() << "arrow " << i << " is not in the quiver";
    }
    ::testing::AssertionResult place =
        vectorNear("position", "place", "", t.localPosition(), quiverPlace(i), 1e-5f);
    if (!place) {
      return place << " (arrow " << i << ")";
    }
    return anglesNear("angles", "place", "", t.localEulerAngles(), quiverAngles(i), 1e-3f);
  }
  // Counts the arrows whose projectile is running, which means in flight now, not shot so far. An
  // arrow that has come down is disabled again and drops out of the count.
  int shotArrows() {
    int flying = 0;
    for (projectile* a : arrows) {
      flying += a->disabled ? 0 : 1;
    }
    return flying;
  }
  // Collects the text commands of the draw list in drawing order, so comparing the result with a
  // list also checks the order of the labels and that no further text was drawn.
  std::vector<std::string> drawnTexts() {
    std::vector<std::string> texts;
    for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      if (c.kind == DrawCommand::Kind::Text) {
        texts.push_back(c.text);
      }
    }
    return texts;
  }
  bool jumpButtonDrawn() {
    for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      // Compares the pointers, not the pixels, so another texture with the same content would not
      // count as the button.
      if (c.kind == DrawCommand::Kind::Texture && c.texture == jumpImage) {
        return true;
      }
    }
    return false;
  }

  Clip shot;
  Clip die;
  Clip horseShot;
  Clip horseClip;
  std::shared_ptr<const engine::Texture> jumpImage;
  // These pointers are null until build() has run. They point at objects spawned into the world,
  // and the fixture does not delete them.
  SceneObject* archer = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* stringPoint = nullptr;
  stickTo* bowString = nullptr;
  SceneObject* quiver = nullptr;
  std::vector<projectile*> arrows;
  SceneObject* muzzleFlash = nullptr;
  SceneObject* spark = nullptr;
  ZoomCamera* zoom = nullptr;
  Animation* saddle = nullptr;
  SceneObject* horseOn = nullptr;
  SceneObject* horseOff = nullptr;
  FireButton* fire = nullptr;
};

// ------------------------------------------------------------------------- the fire control

TEST_F(FireButtonTest, AShotWindowLastsTwoSecondsAndItsHitTestRunsThreeSecondsAfterItsStart) {
  struct Input {
    float at;  // seconds from the start of the case
    enum Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp } kind;
    Vector2 where;
  };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    std::vector<float> hitTests;  // seconds from the start of the case, within 7.5 s
  };
  // A window starts when fire is down and none is running, lasts 2 s, and is followed at once by
  // another while fire is still down. Held fire opens windows at 0, 2, 4 and 6 s, with hit tests
  // at 3, 5 and 7 s; the one at 9 s lies outside the 7.5 s watched. Letting go at 2.5 s does not
  // cancel the window opened at 2 s, so its test at 5 s still comes.
  const Case cases[] = {
      {"fire held", {{0, Input::KeyDown, {}}}, {3, 5, 7}},
      {"held into a second window, then let go",
       {{0, Input::KeyDown, {}}, {2.5f, Input::KeyUp, {}}},
       {3, 5}},
      {"pressed again during the window",
       {{0, Input::KeyDown, {}},
        {0.1f, Input::KeyUp, {}},
        {1, Input::KeyDown, {}},
        {1.1f, Input::KeyUp, {}}},
       {3}},
      {"a tap on the fire control",
       {{0, Input::TouchDown, kInFireControl}, {0.1f, Input::TouchUp, kInFireControl}},
       {3}},
      // A slow frame (the browser's software WebGL) sees the finger's press and lifting at once.
      {"a tap down and up before the next frame",
       {{0, Input::TouchDown, kInFireControl}, {0, Input::TouchUp, kInFireControl}},
       {3}},
      {"a touch that slides onto the fire control",
       {{0, Input::TouchDown, kOutside},
        {0.5f, Input::TouchMove, kInFireControl},
        {0.6f, Input::TouchUp, kInFireControl}},
       {3.5f}},
      {"touches off the fire control",
       {{0, Input::TouchDown, kOutside},
        {0.5f, Input::TouchMove, kInWeaponControl},
        {0.6f, Input::TouchUp, kInWeaponControl}},
       {}},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float start = now();
    std::size_t next = 0;
    // The log is never emptied between the cases, so hits are counted from this number on.
    const std::size_t before = world.log().count("Enemy hitted");
    std::vector<float> seen;
    while (now() - start < 7.5f) {
      // Hands over each input that is due before the next frame runs. Two inputs with the same
      // time therefore reach the game in one frame, which is what the quick tap case depends on.
      for (; next < c.inputs.size() && c.inputs[next].at <= now() - start; ++next) {
        const Input& in = c.inputs[next];
        switch (in.kind) {
          case Input::KeyDown:
          case Input::KeyUp:
            world.input().setKey("LeftControl", in.kind == Input::KeyDown);
            break;
          case Input::TouchDown:
            world.input().touchDown(0, in.where);
            break;
          case Input::TouchMove:
            world.input().touchMove(0, in.where);
            break;
          case Input::TouchUp:
            world.input().touchUp(0, in.where);
            break;
        }
      }
      stepFrames(1);
      // The log holds no times, so a new line is noticed by its count growing past the number
      // already seen, and it is given the time of the frame just run.
      if (world.log().count("Enemy hitted") - before > seen.size()) {
        seen.push_back(now() - start);
      }
    }
    // This has to be an ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(seen.size(), c.hitTests.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      // The input takes effect in the frame after it is given, and a window ends in the first
      // frame at or after its 2 s, so each later window may start up to a frame late.
      const double slack = (1.5 + static_cast<double>(i)) * kFrame;
      // The allowance grows with the window's number: the third hit test of held fire is expected
      // at 7 s plus one frame, within 3.5 frames, while the first one gets 1.5.
      EXPECT_NEAR(seen[i], c.hitTests[i] + kFrame, slack) << "hit test " << i;
    }
    world.input().setKey("LeftControl", false);
    // With held fire the case stops at 7.5 s inside the window opened at 6 s, whose hit test comes
    // at 9 s. Four more seconds reach 11.5 s, so that hit is not counted in the next case. The key
    // has to be up first, or new windows would keep opening.
    stepSeconds(4);  // the last window and hit test run out before the next case
  }
}

// ------------------------------------------------------------------------- the bow sequence

TEST_F(FireButtonTest, AShotDrawsTheNextArrowIntoTheHandAndReleasesIt) {
  build();
  const float press = pressFire();

  // The clip lasts 2 s, so its normalised time is half the seconds since the press: 0.1 s is 0.05,
  // before the arrow is taken; 0.3 s is 0.15, inside the grab window; 1.0 s is 0.5, held; and 1.6
  // s is 0.8, after the release.
  stepUntil(press, 0.1f);
  EXPECT_TRUE(atQuiverPlace(0));
  EXPECT_TRUE(bowString->disabled);

  stepUntil(press, 0.3f);  // on the way from the quiver to the hand
  ASSERT_TRUE(inHand(0));
  EXPECT_TRUE(fire->arrowGrabbed);
  const Vector3 between = arrow(0).localPosition();
  // Proves the arrow is still moving: it already belongs to the hand but has not reached its final
  // pose there.
  EXPECT_GT(Vector3::distance(between, kHandPose), 0.01f);

  stepUntil(press, 1.0f);  // held in the hand; the string follows it
  ASSERT_TRUE(inHand(0));
  EXPECT_PRED_FORMAT3(vectorNear, arrow(0).localPosition(), kHandPose, 1e-4f);
  EXPECT_PRED_FORMAT3(anglesNear, arrow(0).localEulerAngles(), (Vector3{0, 4.8f, 269.3f}), 0.01f);
  EXPECT_FALSE(bowString->disabled);
  stepFrames(1);
  EXPECT_PRED_FORMAT3(vectorNear, stringPoint->transform().position(), hand->transform().position(),
                      1e-5f);

  stepUntil(press, 1.6f);  // released; the next arrow waits in the quiver
  EXPECT_FALSE(arrows[0]->disabled);
  EXPECT_FALSE(arrow(0).parent());
  EXPECT_EQ(fire->currentArrow, 1);
  EXPECT_TRUE(atQuiverPlace(1));
  EXPECT_TRUE(bowString->disabled);

  stepUntil(press, 2.5f);  // the window has closed: one arrow per window
  EXPECT_EQ(fire->currentArrow, 1);
  // The arrow left the hand after 1.0 s and flies for 2 s, so at 2.5 s it is still in the air and
  // counted. A second release in the same window would make this 2.
  EXPECT_EQ(shotArrows(), 1);
  EXPECT_TRUE(atQuiverPlace(1));
  EXPECT_GT(world.log().count("attacking with just player"), 0u);
  EXPECT_FALSE(FireButton::fireSelected);
  EXPECT_FALSE(muzzleFlash->activeSelf());
  EXPECT_FALSE(spark->activeSelf());
}

TEST_F(FireButtonTest, AnArrowStillDrawnWhenTheWindowClosesGoesBackToTheQuiver) {
  build(4.0f);  // the window closes halfway through the draw
  const float press = pressFire();
  EXPECT_TRUE(FireButton::fireSelected);
  // With a 4 s clip, 1.9 s is a normalised time of 0.475, so the arrow is held but not yet
  // released. The checks at 1.9 s and 2.1 s sit on either side of the window's end at 2 s.
  stepUntil(press, 1.9f);
  EXPECT_TRUE(inHand(0));
  EXPECT_TRUE(FireButton::fireSelected);

  stepUntil(press, 2.1f);
  EXPECT_TRUE(atQuiverPlace(0));
  // The index stays where it was, so the arrow that was put back is the one the next shot draws.
  EXPECT_EQ(fire->currentArrow, 0);
  EXPECT_EQ(shotArrows(), 0);
  EXPECT_FALSE(FireButton::fireSelected);
}

TEST_F(FireButtonTest, WithoutAFrameInTheGrabWindowNothingIsReleased) {
  struct Case {
    const char* name;
    double frameSeconds;
    bool released;
  };
  // At 60 frames a second the 2 s clip advances by about 0.008 a frame, so several frames fall
  // inside the grab window. At 0.45 s a frame the arrow still gets into the hand, but it is never
  // marked as grabbed, and so it is not let go.
  const Case cases[] = {
      {"60 frames a second", 1.0 / 60.0, true},
      // The shot clip's normalised time goes 0.225, 0.45, 0.675, 0.9: none in (0.12, 0.2).
      {"a frame every 0.45 s", 0.45, false},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case uses up an arrow and the second starts with the next one, so the index is
    // read here and not taken to be 0.
    const int drawn = fire->currentArrow;
    const float press = pressFire();
    bool wasInHand = false;
    // 2.3 s reaches past the end of the 2 s window, so an arrow that was not released has had time
    // to go back.
    while (now() - press < 2.3f) {
      world.runFrame(c.frameSeconds);
      // Remembers that the arrow was in the hand at some frame, because by the end of the loop it
      // has left it again in both cases.
      wasInHand = wasInHand || inHand(drawn);
    }
    EXPECT_TRUE(wasInHand);
    EXPECT_EQ(fire->currentArrow, drawn + (c.released ? 1 : 0));
    EXPECT_EQ(arrows[static_cast<std::size_t>(drawn)]->disabled, !c.released);
    EXPECT_FALSE(fire->arrowGrabbed);
    if (!c.released) {
      EXPECT_TRUE(atQuiverPlace(drawn));
    }
    archer->getComponent<Animation>()->stop();  // the next case draws from the clip's start
  }
}

TEST_F(FireButtonTest, TheLastArrowOfTheQuiverRefillsItAndReturnsAfterItsFlight) {
  build();
  ASSERT_TRUE(holdFireUntilTheRefill()) << "no sixth release";
  // The arrows that have come down are back; the one shot a window ago is still in the air.
  for (int i = 0; i < kArrows - 2; ++i) {
    EXPECT_TRUE(atQuiverPlace(i));
  }
  // Arrow 4 was shot one window, about 2 s, earlier, and a flight ends only once more than 2 s
  // have passed, so this arrow is just short of coming down.
  EXPECT_FALSE(arrows[kArrows - 2]->disabled);
  // The last arrow is shot from the hand like every other one, not from its quiver place, where
  // its launch would point it into the ground.
  projectile& last = *arrows[kArrows - 1];
  EXPECT_TRUE(last.goBackToQuiver);
  // The refill is seen in the frame of the release, and the arrow leaves its parent only in the
  // next one. The spot has to be read now to know where the flight begins.
  ASSERT_TRUE(inHand(kArrows - 1));
  const Vector3 handSpot = last.transform().position();

  stepFrames(1);  // its flight starts from the hand, as the first arrow's did
  EXPECT_FALSE(last.transform().parent());
  // At 20 units a second one frame covers about 0.33 units; the limit of 0.35 leaves a little
  // room. A start from the quiver would lie further away than that.
  EXPECT_LT(Vector3::distance(last.transform().position(), handSpot), 21.0f / 60.0f);
  EXPECT_PRED_FORMAT3(vectorNear, last.velocity, arrows[0]->velocity, 1e-3f);

  // Letting go while the sixth window is still open keeps a seventh from starting, which would
  // take arrow 0 out of the refilled quiver. The 2.1 s then outlast the whole flight.
  world.input().setKey("LeftControl", false);
  stepSeconds(2.1);
  EXPECT_TRUE(last.disabled);
  EXPECT_TRUE(atQuiverPlace(kArrows - 1));
  EXPECT_TRUE(atQuiverPlace(kArrows - 2));  // down since, and back in its own place
  EXPECT_FALSE(arrows[0]->goBackToQuiver);
}

struct StringCase {
  const char* name;
  bool onHorse;
  float shotSeconds;  // length of the shot clips
  float heldAt;       // seconds after the press at which the arrow is held drawn
  bool releasedInWindow;
};
// GoogleTest finds this function by the argument's type and uses it to print the parameter, so a
// failing case is reported by its name and not as raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) {
  *os << c.name;
}

class BowStringTest : public FireButtonTest, public testing::WithParamInterface<StringCase> {};

TEST_P(BowStringTest, TheStringFollowsTheHandOnlyWhileAnArrowIsHeld) {
  const StringCase& c = GetParam();
  build(c.shotSeconds);
  // Mounting needs a frame of its own before the press, so that the shot starts with the rider
  // already on the horse.
  if (c.onHorse) {
    world.input().setKey("RightControl", true);
    stepFrames(1);
    world.input().setKey("RightControl", false);
  }
  const float press = pressFire();
  stepUntil(press, c.heldAt);
  EXPECT_FALSE(bowString->disabled);
  // In the case with the 4 s clip nothing is released within the window, so there is no release to
  // step past. The string must then be let go by the closing of the window itself.
  if (c.releasedInWindow) {
    stepUntil(press, 1.6f);  // past the release
    EXPECT_EQ(fire->currentArrow, 1);
    EXPECT_TRUE(bowString->disabled);
  }
  stepUntil(press, 2.5f);  // the window has closed
  EXPECT_TRUE(bowString->disabled);
  // Disabling the follower is not enough: the string point also has to be back at the local
  // position build() gave it, or it would stay where the hand last pulled it.
  EXPECT_PRED_FORMAT3(vectorNear, stringPoint->transform().localPosition(), (Vector3{0, 0, -0.05f}),
                      1e-5f);
}

// Each heldAt falls in the hold phase of its clip: 1.0 s of 2 s is 0.5, and 1.9 s of 4 s is 0.475.
INSTANTIATE_TEST_SUITE_P(Shots, BowStringTest,
                         testing::Values(StringCase{"on foot", false, 2.0f, 1.0f, true},
                                         StringCase{"on horseback", true, 2.0f, 1.0f, true},
                                         StringCase{"a window that closes during the hold", false,
                                                    4.0f, 1.9f, false}));

TEST_F(FireButtonTest, AnArrowStillInFlightAtTheRefillFinishesItsFlightThenTakesItsPlace) {
  build(1.0f);  // two releases in every window: the arrow before the last is still in flight
  ASSERT_TRUE(holdFireUntilTheRefill()) << "no sixth release";
  world.input().setKey("LeftControl", false);
  std::vector<int> flying;
  // Which arrows are still up depends on the frame timing, so they are collected and not named in
  // advance. The last arrow is left out because it has only just been released.
  for (int i = 0; i < kArrows - 1; ++i) {
    if (!arrows[static_cast<std::size_t>(i)]->disabled) {
      flying.push_back(i);
    } else {
      EXPECT_TRUE(atQuiverPlace(i));
    }
  }
  // Without this check the loops below could run over an empty list and the test would pass having
  // checked nothing.
  ASSERT_FALSE(flying.empty());

  for (int i : flying) {
    SCOPED_TRACE(i);
    const Vector3 velocity = arrows[static_cast<std::size_t>(i)]->velocity;
    const Vector3 before = arrow(i).position();
    // The frame runs inside the loop, so velocity and position are read afresh right before each
    // arrow's own step.
    stepFrames(1);
    // Still flying on its own course, in no parent.
    EXPECT_FALSE(arrow(i).parent());
    EXPECT_PRED_FORMAT3(vectorNear, arrow(i).position() - before,
                        velocity * static_cast<float>(kFrame), 1e-4f);
  }
  stepSeconds(2.1);
  for (int i : flying) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(arrows[static_cast<std::size_t>(i)]->disabled);
    EXPECT_TRUE(atQuiverPlace(i));
    // Only that flight returns: the arrow is not marked for good, as the last one is.
    EXPECT_FALSE(arrows[static_cast<std::size_t>(i)]->goBackToQuiver);
  }
}

TEST_F(FireButtonTest, OnHorsebackTheShotUsesTheRidingClipsAndTheHorseTurnsToShoot) {
  build();
  world.input().setKey("RightControl", true);
  stepFrames(1);
  world.input().setKey("RightControl", false);
  const float press = pressFire();
  // At 1.6 s the release is past but the 2 s window is still open, so both riding clips are still
  // playing while the arrow count has already moved on.
  stepUntil(press, 1.6f);
  EXPECT_GT(world.log().count("attacking with horse"), 0u);
  EXPECT_EQ(world.log().count("attacking with just player"), 0u);
  EXPECT_TRUE(saddle->isPlaying("horseShoot"));
  EXPECT_TRUE(archer->getComponent<Animation>()->isPlaying("shootRiding"));
  EXPECT_EQ(fire->currentArrow, 1);
}

// ------------------------------------------------------------------------- horse and jump

TEST_F(FireButtonTest, MountingAndDismountingSwitchTheControlsTheZoomAndTheClipFlags) {
  build();
  // Lifts the archer off the local origin, so that the return to zero after dismounting is a
  // visible change.
  archer->transform().setLocalPosition({0, 0.8f, 0});
  world.input().setKey("RightControl", true);
  stepFrames(1);
  world.input().setKey("RightControl", false);
  const float mounted = now();
  EXPECT_TRUE(world.log().contains("InputRightControl"));
  EXPECT_TRUE(FireButton::enableHorse);
  EXPECT_TRUE(FireButton::getOn);
  EXPECT_TRUE(FireButton::getOff);
  EXPECT_FALSE(FireButton::playIdleNow);
  // Mounting switches the zoom off for a moment only. It is checked in the frame of the key press,
  // where it is off, and again 0.15 s later, where it is back; dismounting leaves it on
  // throughout.
  EXPECT_FALSE(zoom->enabled());
  EXPECT_FALSE(horseOn->activeSelf());
  EXPECT_TRUE(horseOff->activeSelf());
  stepUntil(mounted, 0.15f);
  EXPECT_TRUE(zoom->enabled());
  EXPECT_TRUE(FireButton::getOn);
  // getOn and getOff are raised together by mounting and stay up for a time, so they are checked
  // as set at first and as cleared by 0.95 s.
  stepUntil(mounted, 0.95f);
  EXPECT_FALSE(FireButton::getOn);
  EXPECT_FALSE(FireButton::getOff);

  world.input().setKey("Escape", true);
  stepFrames(1);
  world.input().setKey("Escape", false);
  const float dismounted = now();
  EXPECT_TRUE(world.log().contains("InputEscape"));
  EXPECT_FALSE(FireButton::enableHorse);
  EXPECT_TRUE(FireButton::playIdleNow);
  EXPECT_TRUE(horseOn->activeSelf());
  EXPECT_FALSE(horseOff->activeSelf());
  EXPECT_TRUE(zoom->enabled());
  stepUntil(dismounted, 0.95f);  // the archer is put back in the saddle's place
  EXPECT_EQ(archer->transform().localPosition(), Vector3::zero());
  EXPECT_FALSE(FireButton::getOff);
}

TEST_F(FireButtonTest, AJumpEndsOneSecondAfterItStartsOnFootAndTwoOnHorseback) {
  struct Case {
    const char* name;
    const char* player;
    bool onHorse;
    bool mountDuringJump;
    bool byButton;
    float lasts;
  };
  const Case cases[] = {
      {"on foot", "2", false, false, false, 1.0f},
      {"on horseback", "2", true, false, false, 2.0f},
      {"mounting during the jump", "2", false, true, false, 1.0f},
      {"the jump button of character 1", "1", false, false, true, 1.0f},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.store().setString(PersistedKeys::kPlayer, c.player);
    // The horse state carries over from case to case. Escape puts the player back on foot after
    // the horseback case, so each case picks its starting state explicitly.
    world.input().setKey(c.onHorse ? "RightControl" : "Escape", true);
    stepFrames(1);
    world.input().setKey(c.onHorse ? "RightControl" : "Escape", false);
    if (c.byButton) {
      world.input().touchDown(0, kOnJumpButton);
      // The finger goes down and up before a frame has run, and the button must still count this
      // as a press.
      world.input().touchUp(0, kOnJumpButton);
    } else {
      world.input().setKey("Space", true);
    }
    stepFrames(1);
    world.input().setKey("Space", false);
    const float jumped = now();
    EXPECT_TRUE(FireButton::jump);
    // The length of a jump is fixed when it starts: mounting one frame later must not stretch it
    // from 1 s to the 2 s of a rider.
    if (c.mountDuringJump) {
      world.input().setKey("RightControl", true);
      stepFrames(1);
      world.input().setKey("RightControl", false);
    }
    // Two checks 0.1 s before and after the expected end bracket it: a rider must still be jumping
    // at 1.9 s and be down at 2.1 s.
    stepUntil(jumped, c.lasts - 0.1f);
    EXPECT_TRUE(FireButton::jump);
    stepUntil(jumped, c.lasts + 0.1f);
    EXPECT_FALSE(FireButton::jump);
  }
}

// ------------------------------------------------------------------------- labels and store

TEST_F(FireButtonTest, TheLabelsShowKillsScoreAndBestAndCharacterOneGetsAJumpButton) {
  struct Case {
    std::optional<std::string> player;
    bool jumpButton;
  };
  // The absent key is a case of its own, since a store without a chosen character must not show
  // the button either.
  const Case cases[] = {{"1", true}, {"2", false}, {std::nullopt, false}};
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player.value_or("absent"));
    if (c.player) {
      world.store().setString(PersistedKeys::kPlayer, *c.player);
    } else {
      world.store().deleteKey(PersistedKeys::kPlayer);
    }
    world.store().setInt(PersistedKeys::kBestScore, 40);
    fire->counter = 3;
    // The score is kept below the stored best of 40. A higher one would replace the best and
    // change the third label.
    FireButton::score = 25;
    stepFrames(1);
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"KILL : 16/3", "Score: 25", "Best : 40"}));
    EXPECT_EQ(jumpButtonDrawn(), c.jumpButton);
  }
}

TEST_F(FireButtonTest, TheBestScoreIsStoredAndFlushedOnlyWhenTheScoreExceedsIt) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int score;
    int best;  // stored after the frame
    bool written;
  };
  // Only a score strictly above the stored best is written, so an equal 50 leaves the store alone.
  // A missing key counts as 0, which is why a score of 0 on an empty store is not written while 10
  // is.
  const Case cases[] = {
      {"nothing stored, no score", std::nullopt, 0, 0, false},
      {"nothing stored, a score", std::nullopt, 10, 10, true},
      {"equal to the best", 50, 50, 50, false},
      {"below the best", 50, 30, 50, false},
      {"above the best", 50, 60, 60, true},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case gives it an empty store file, so a best score from an earlier
    // case cannot be read back.
    TempDir dir;
    world.setStore(Store::open(dir / Store::kFileName, world.log()));
    if (c.stored) {
      world.store().setInt(PersistedKeys::kBestScore, *c.stored);
      // Saving the starting value here, before the transactions are counted below, keeps the
      // test's own write out of the comparison.
      world.store().save();
    }
    // Cleared so that the field shows what this frame did: it takes the score when a new best is
    // written and otherwise stays 0, even if the store holds 50.
    fire->bestScore = 0;
    FireButton::score = c.score;
    const std::uint64_t transactions = world.store().transactions();
    stepFrames(1);
    EXPECT_EQ(world.store().transactions(), transactions + (c.written ? 1 : 0));
    EXPECT_EQ(fire->bestScore, c.written ? c.score : 0);
    EXPECT_EQ(world.store().getInt(PersistedKeys::kBestScore), c.best);
    engine::Log otherLog;
    // A second store opened on the same file sees only what has reached the disk, so this proves
    // the flush; the live store would return the value from memory as well.
    EXPECT_EQ(Store::open(dir / Store::kFileName, otherLog)->getInt(PersistedKeys::kBestScore),
              c.best);
  }
}

}  // namespace
