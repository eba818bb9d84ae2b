// The Sandbox scene as the program runs it: the real content, headless, through the program's
// own entry point or a world driven by the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/stagbow/Program.h"
#include "combat/FireButton.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/assets/AnimationClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"
#include "player/PlayerRelativeControl.h"
#include "player/PlayerWorld.h"
#include "state/FireButtonState.h"
#include "state/GameState.h"
#include "support/TempDir.h"
#include "wildlife/AnimalSupport.h"
#include "wildlife/DeactivePat.h"
#include "wildlife/DeathAnimPlay.h"
#include "wildlife/MarineTroopHitDownToRun.h"
#include "wildlife/PatrolBehavior.h"

namespace {

using engine::Animation;
using engine::Vector3;
using test::TempDir;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

constexpr int kFramesPerSecond = 60;
constexpr int kShotWindowFrames = 2 * kFramesPerSecond;
// The point of the view that the hit test aims through on foot.
constexpr Vector3 kAimOnFoot{0.4666f, 0.5f, 0.0f};
constexpr float kDeerRadius = 0.5f;
constexpr float kDeerTop = 2.2f;  // the top of its capsule above its feet

constexpr const char* kHoldFire = R"({"at": 0, "key": "LeftControl", "down": true})";

// Engine complaints that mean the scene's wiring is incomplete: a missing reference or a
// failed callback, a clip name without a state, a sound without a clip, a bad physics move.
bool isComplaint(const std::string& line) {
  for (std::string_view prefix :
       {"MissingReference", "Exception", "Animation on \"", "AudioSource on \"", "Rigidbody."}) {
    if (line.rfind(prefix, 0) == 0) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> complaints(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (isComplaint(l)) {
      out.push_back(l);
    }
  }
  return out;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    lines.push_back(l);
  }
  return lines;
}

// Every class-wide value starts from its program-start value, as in a fresh process.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  // Runs the program on the Sandbox for `seconds` with the script's lines; returns the log
  // file's bytes.
  std::string play(const std::string& script, int seconds) {
    GameState::resetToProgramStart();
    const auto scriptFile = files / "script.jsonl";
    const auto logFile = files / "run.log";
    std::ofstream(scriptFile, std::ios::binary | std::ios::trunc) << script;
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        runProgram({"--headless", "--content", kContent.string(), "--scene", "Sandbox", "--seconds",
                    std::to_string(seconds), "--data-dir", data.path().string(), "--script",
                    scriptFile.string(), "--log", logFile.string()},
                   out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(err.str().find("scene 9 \"Sandbox\""), std::string::npos) << err.str();
    return readFile(logFile);
  }

  TempDir data;
  TempDir files;
};

// The Sandbox built from the content folder in a world of the test's own, run frame by frame
// as the headless program runs it, so that the test can look at the scene between frames.
class SandboxWorld {
 public:
  explicit SandboxWorld(const std::string& script) : runner_(world, 1) {
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    runner_.setScript(platform::InputScript::parse(script, "script"));
    const std::optional<int> sandbox = world.buildList().indexOf("Sandbox");
    if (!sandbox || !world.start(*sandbox)) {
      throw std::runtime_error("the build list has no Sandbox");
    }
  }

  engine::Transform& object(const std::string& name) {
    engine::Ref<engine::SceneObject> found = world.find(name);
    if (!found) {
      throw std::runtime_error("no active object named " + name);
    }
    return found->transform();
  }

  // Runs `frames` frames, calling `afterFrame` with the frame's number after each.
  void run(int frames, const std::function<void(std::int64_t)>& afterFrame = {}) {
    runner_.setAfterFrame(afterFrame);
    runner_.run(frames);
  }

  engine::World world;

 private:
  platform::HeadlessRunner runner_;
};

// --------------------------------------------------------------- moving

TEST_F(SandboxTest, HoldingTheJoystickForwardWalksForTenSecondsThenRuns) {
  const int seconds = 12;
  const std::vector<std::string> lines =
      splitLines(play(R"({"at": 0, "axis": "Vertical", "value": 1})", seconds));

  int walks = 0;
  int runs = 0;
  bool walkAfterRun = false;
  for (const std::string& l : lines) {
    if (l == "walk") {
      ++walks;
      walkAfterRun = walkAfterRun || runs > 0;
    } else if (l == "run") {
      ++runs;
    }
  }
  // Each frame of forward input says one or the other; the walk lasts 600 frames, give or take
  // the frame on which the 10 s run out.
  EXPECT_EQ(walks + runs, seconds * kFramesPerSecond);
  EXPECT_GE(walks, 599);
  EXPECT_LE(walks, 600);
  EXPECT_FALSE(walkAfterRun);
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
}

// --------------------------------------------------------------- shooting

TEST_F(SandboxTest, HoldingFireReleasesOneArrowInEveryTwoSecondWindow) {
  SandboxWorld sandbox(kHoldFire);
  std::vector<engine::Transform*> arrows;
  for (int i = 1; i <= 6; ++i) {
    arrows.push_back(&sandbox.object("Arrow" + std::to_string(i)));
  }
  // An arrow is released when it leaves its parent (the quiver or the drawing hand).
  std::vector<bool> held(arrows.size(), true);
  struct Release {
    std::size_t arrow;
    std::int64_t frame;
  };
  std::vector<Release> releases;
  const int windows = 7;
  sandbox.run(windows * kShotWindowFrames, [&](std::int64_t frame) {
    for (std::size_t i = 0; i < arrows.size(); ++i) {
      const bool now = !arrows[i]->parent().empty();
      if (held[i] && !now) {
        releases.push_back({i, frame});
      }
      held[i] = now;
    }
  });

  ASSERT_EQ(releases.size(), static_cast<std::size_t>(windows)) << "releases";
  for (std::size_t k = 0; k < releases.size(); ++k) {
    SCOPED_TRACE("release " + std::to_string(k));
    // The quiver is drawn in order and starts over after the sixth arrow.
    EXPECT_EQ(releases[k].arrow, k % arrows.size());
    EXPECT_GT(releases[k].frame, static_cast<std::int64_t>(k) * kShotWindowFrames);
    EXPECT_LE(releases[k].frame, static_cast<std::int64_t>(k + 1) * kShotWindowFrames);
  }
  EXPECT_EQ(complaints(sandbox.world.log().lines()), std::vector<std::string>{});
}

TEST_F(SandboxTest, TheFirstArrowFliesIntoTheDeerAhead) {
  SandboxWorld sandbox(kHoldFire);
  engine::Transform& arrow = sandbox.object("Arrow1");
  engine::Transform& deer = sandbox.object("Deer1");
  std::optional<Vector3> passed;  // where the arrow crossed the deer's depth
  std::optional<Vector3> deerThen;
  Vector3 before = arrow.position();
  sandbox.run(3 * kFramesPerSecond, [&](std::int64_t) {
    const Vector3 now = arrow.position();
    const float z = deer.position().z;
    if (!passed && arrow.parent().empty() && before.z < z && now.z >= z) {
      passed = before + (now - before) * ((z - before.z) / (now.z - before.z));
      deerThen = deer.position();
    }
    before = now;
  });

  ASSERT_TRUE(passed.has_value()) << "the arrow never reached the deer; it ended at "
                                  << arrow.position().toString();
  EXPECT_LT(std::abs(passed->x - deerThen->x), kDeerRadius) << passed->toString();
  EXPECT_GT(passed->y, deerThen->y) << passed->toString();
  EXPECT_LT(passed->y, deerThen->y + kDeerTop) << passed->toString();
}

// The hit test casts from the main camera through the aiming point: with the archer standing at
// the spawn, that line meets the deer ahead wherever its patrol takes it.
TEST_F(SandboxTest, TheAimingLineFromTheSpawnMeetsTheDeerAheadAsItPatrols) {
  SandboxWorld sandbox("");
  engine::Transform& player = sandbox.object("Player");
  engine::Transform& deer = sandbox.object("Deer1");
  const Vector3 deerStart = deer.position();
  float nearest = deerStart.z;
  float farthest = deerStart.z;
  for (int second = 1; second <= 15; ++second) {
    sandbox.run(kFramesPerSecond);
    SCOPED_TRACE("at " + std::to_string(second) + " s, the deer at " + deer.position().toString());
    nearest = std::min(nearest, deer.position().z);
    farthest = std::max(farthest, deer.position().z);
    // On flat ground at the spawn, the distance is a comfortable shot, out of the deer's reach.
    EXPECT_NEAR(player.position().x, 0.0f, 0.01f);
    EXPECT_NEAR(player.position().z, 0.0f, 0.01f);
    EXPECT_NEAR(player.position().y, 1.0f, 0.1f);
    const float distance = Vector3::distance(player.position(), deer.position());
    EXPECT_GT(distance, 15.0f);
    EXPECT_LT(distance, 20.0f);

    const engine::Ray ray = engine::Camera::main(sandbox.world)->viewportPointToRay(kAimOnFoot);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::PhysicsWorld::of(sandbox.world).raycast(ray, hit));
    EXPECT_EQ(hit.object()->tag(), "Dear1") << hit.object()->path();
  }
  // It did patrol, back and forth along the line.
  EXPECT_GT(farthest - nearest, 1.0f);
  EXPECT_EQ(complaints(sandbox.world.log().lines()), std::vector<std::string>{});
}

// The first hit test, 3 s after the press, meets the deer ahead: one kill of a "Dear1", its
// marker shown, the deer still and dying until it is removed 4 s later. The later shots of the
// held fire find no other animal in the line.
TEST_F(SandboxTest, HeldFireFromTheSpawnKillsTheDeerAheadOnce) {
  SandboxWorld sandbox(kHoldFire);
  const engine::Ref<engine::SceneObject> deer = sandbox.world.find("Deer1");
  ASSERT_TRUE(deer);
  FireButton& fire = *sandbox.world.find("Player")->getComponent<FireButton>();
  engine::Transform& markers = sandbox.object("KillMarkers");
  const auto shownMarkers = [&] {
    std::vector<std::string> shown;
    for (engine::Transform* m : markers.children()) {
      if (m->object().activeSelf()) {
        shown.push_back(m->object().name());
      }
    }
    return shown;
  };

  sandbox.run(3 * kFramesPerSecond - 5);
  EXPECT_EQ(fire.counter, 0);
  EXPECT_EQ(shownMarkers(), std::vector<std::string>{});

  sandbox.run(10);
  EXPECT_EQ(fire.counter, 1);
  EXPECT_EQ(FireButtonState::score, 10);
  EXPECT_EQ(shownMarkers(), std::vector<std::string>{"Stag1Empty"});
  ASSERT_TRUE(deer);
  EXPECT_TRUE(deer->getComponent<engine::Animation>()->isPlaying("deerDeath"));
  const Vector3 fallen = deer->transform().position();

  sandbox.run(4 * kFramesPerSecond - 20);
  ASSERT_TRUE(deer) << "removed early";
  EXPECT_TRUE(deer->transform().position() == fallen)
      << "the dying deer moved to " << deer->transform().position().toString();

  sandbox.run(30);
  EXPECT_FALSE(deer) << "the killed deer is still there";

  sandbox.run(5 * kFramesPerSecond);
  EXPECT_EQ(fire.counter, 1);
  EXPECT_EQ(shownMarkers(), std::vector<std::string>{"Stag1Empty"});
  EXPECT_EQ(complaints(sandbox.world.log().lines()), std::vector<std::string>{});
}

// The player looks away, turns back toward the deer with the touch pad, then fires once.
TEST_F(SandboxTest, TurningTowardADeerAndFiringKillsItScoresAndStoresTheBest) {
  // The turns start once the archer stands on the ground: it turns only while grounded.
  SandboxWorld sandbox(R"({"at": 0.5, "axis": "Mouse X", "value": 1}
{"at": 1.5, "axis": "Mouse X", "value": -1}
{"at": 2.5, "axis": "Mouse X", "value": 0}
{"at": 2.5, "key": "LeftControl", "down": true}
{"at": 3, "key": "LeftControl", "down": false})");
  const engine::Ref<engine::SceneObject> deer = sandbox.world.find("Deer1");
  ASSERT_TRUE(deer);
  engine::Transform& player = sandbox.object("Player");
  const auto killLabel = [&]() -> std::string {
    for (const engine::DrawCommand& c : engine::Gui::of(sandbox.world).drawList().commands()) {
      if (c.text.rfind("KILL : 16/", 0) == 0) {
        return c.text;
      }
    }
    return "";
  };
  const engine::Store& store = sandbox.world.store();

  sandbox.run(kFramesPerSecond * 3 / 2);
  EXPECT_GT(player.eulerAngles().y, 40.0f) << "looking away to the right";
  EXPECT_LT(player.eulerAngles().y, 60.0f);
  sandbox.run(kFramesPerSecond);
  EXPECT_LT(std::abs(engine::MathUtil::deltaAngle(player.eulerAngles().y, 0.0f)), 0.1f)
      << "facing the deer";

  // The press lands at about 2.5 s; its hit test 3 s later.
  sandbox.run(3 * kFramesPerSecond - 10);
  EXPECT_EQ(killLabel(), "KILL : 16/0");
  EXPECT_EQ(store.getInt("bestScore"), 0);
  sandbox.run(20);
  EXPECT_EQ(killLabel(), "KILL : 16/1");
  EXPECT_EQ(store.getInt("bestScore"), 10) << "a Dear1 kill is worth 10";
  ASSERT_TRUE(deer);

  sandbox.run(4 * kFramesPerSecond);
  EXPECT_FALSE(deer) << "removed 4 s after the kill";
  EXPECT_EQ(complaints(sandbox.world.log().lines()), std::vector<std::string>{});
}

// --------------------------------------------------------------- touch controls

// The middles of the sandbox's on-screen controls on its 1280 x 800 screen, in touch pixels
// from the bottom-left corner, for scripts.
constexpr const char* kJoystickRest = R"("x": 192, "y": 176)";
constexpr const char* kJoystickAhead = R"("x": 192, "y": 296)";  // beyond the rim, straight up
constexpr const char* kFireControl = R"("x": 1152, "y": 104)";
constexpr const char* kMountControl = R"("x": 1152, "y": 540)";  // RIDE, then WALK

std::string touch(double at, const char* kind, int finger, const std::string& where) {
  return R"({"at": )" + std::to_string(at) + R"(, "touch": ")" + kind + R"(", "id": )" +
         std::to_string(finger) + ", " + where + "}\n";
}

std::size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::size_t firstOf(const std::vector<std::string>& lines, const std::string& line,
                    std::size_t from = 0) {
  return static_cast<std::size_t>(
      std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
      lines.begin());
}

// A phone player's run: the left thumb walks with the joystick while the right one taps fire,
// then rides off and gets down again with the RIDE and WALK controls.
TEST_F(SandboxTest, ThePlayerWalksFiresRidesAndDismountsByTouch) {
  const std::string script =
      touch(0.5, "down", 0, kJoystickRest) + touch(0.6, "move", 0, kJoystickAhead) +
      touch(2.0, "down", 1, kFireControl) + touch(2.2, "up", 1, kFireControl) +
      touch(5.0, "up", 0, kJoystickAhead) + touch(6.0, "down", 2, kMountControl) +
      touch(6.1, "up", 2, kMountControl) + touch(7.5, "down", 2, kMountControl) +
      touch(7.6, "up", 2, kMountControl);
  const std::vector<std::string> lines = splitLines(play(script, 9));

  const std::size_t walk = firstOf(lines, "walk");
  const std::size_t shot = firstOf(lines, "attacking with just player");
  const std::size_t walkAfterShot = firstOf(lines, "walk", shot);
  const std::size_t ride = firstOf(lines, "InputRightControl");
  const std::size_t dismount = firstOf(lines, "InputEscape");
  EXPECT_LT(walk, shot) << "walking by touch before the shot";
  EXPECT_LT(shot, walkAfterShot) << "still walking once the shot is over";
  EXPECT_LT(walkAfterShot, ride);
  EXPECT_LT(ride, dismount);
  EXPECT_LT(dismount, lines.size()) << "never dismounted";
  EXPECT_NEAR(static_cast<double>(countOf(lines, "attacking with just player")), kShotWindowFrames,
              2)
      << "one tap, one shot";
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
}

// The fire control held when the app loses focus: the finger's lifting never arrives, yet the
// archer shoots only the shot already begun.
TEST_F(SandboxTest, FocusLostWhileFireIsHeldStopsTheShooting) {
  const std::string script = touch(0.5, "down", 0, kFireControl) +
                             R"({"at": 1, "focus": false}
{"at": 1.5, "focus": true}
)";
  const std::vector<std::string> lines = splitLines(play(script, 10));
  EXPECT_NEAR(static_cast<double>(countOf(lines, "attacking with just player")), kShotWindowFrames,
              2);
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
}

// A swipe on the touch pad turns the archer by the distance swiped, whatever its pace: 0.6
// screen heights at a sensitivity of 1.5 and 50 degrees per unit, 45 degrees to the right.
TEST_F(SandboxTest, ASwipeOnTheTouchPadTurnsTheArcher) {
  std::string script = touch(0.5, "down", 0, R"("x": 700, "y": 400)");
  for (int i = 1; i <= 10; ++i) {
    script += touch(0.5 + 0.1 * i, "move", 0,
                    R"("x": )" + std::to_string(700 + 48 * i) + R"(, "y": 400)");
  }
  script += touch(1.6, "up", 0, R"("x": 1180, "y": 400)");
  SandboxWorld sandbox(script);
  engine::Transform& player = sandbox.object("Player");
  sandbox.run(2 * kFramesPerSecond);
  EXPECT_NEAR(player.eulerAngles().y, 45.0f, 0.5f);
  EXPECT_EQ(complaints(sandbox.world.log().lines()), std::vector<std::string>{});
}

// --------------------------------------------------------------- wiring

// A clip names the state that a behaviour plays on some model; a clip without one is only
// found out when that branch of play first runs.
::testing::AssertionResult hasState(const engine::Animation& animation, const char* field,
                                    const std::shared_ptr<const engine::AnimationClip>& clip) {
  if (!clip) {
    return ::testing::AssertionFailure() << field << " is not set";
  }
  if (animation.state(clip->name()) == nullptr) {
    return ::testing::AssertionFailure() << field << " names \"" << clip->name() << "\", which \""
                                         << animation.object().path() << "\" has no state of";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SandboxTest, EveryClipTheArchersBehavioursNameIsAStateOfTheModelItPlaysOn) {
  SandboxWorld sandbox("");
  engine::SceneObject& player = sandbox.object("Player").object();
  const engine::Animation& archer = *sandbox.world.find("ArcherPlayer")->getComponent<Animation>();
  const engine::Animation& saddle = *sandbox.world.find("horseSaddle")->getComponent<Animation>();
  const engine::Animation& own = *player.getComponent<Animation>();

  const PlayerRelativeControl& control = *player.getComponent<PlayerRelativeControl>();
  for (const test::ClipField& f : test::clipFields()) {
    // The horse's clips are the saddle's; every other one is the archer's.
    const bool horses = std::string_view(f.name).starts_with("Horse") ||
                        std::string_view(f.name).starts_with("horse");
    EXPECT_TRUE(hasState(horses ? saddle : archer, f.name, control.*f.member));
  }
  EXPECT_NE(archer.state("idle"), nullptr) << "what a dead archer shows";

  const FireButton& fire = *player.getComponent<FireButton>();
  struct FireClip {
    const char* name;
    FireButton::Clip FireButton::*member;
    const engine::Animation* on;
  };
  const FireClip fireClips[] = {
      {"tempStandingAnim", &FireButton::tempStandingAnim, &archer},
      {"tempHorseAttackAnim", &FireButton::tempHorseAttackAnim, &archer},
      {"attackPlayerWithBowAnim", &FireButton::attackPlayerWithBowAnim, &archer},
      {"attackPlayerWithoutWeaponAnim1", &FireButton::attackPlayerWithoutWeaponAnim1, &archer},
      {"attackPlayerWithoutWeaponAnim2", &FireButton::attackPlayerWithoutWeaponAnim2, &archer},
      {"attackPlayerWithSwordAnim1", &FireButton::attackPlayerWithSwordAnim1, &archer},
      {"attackPlayerWithSwordAnim2", &FireButton::attackPlayerWithSwordAnim2, &archer},
      {"HorseAttackWithBowAnim", &FireButton::HorseAttackWithBowAnim, &saddle},
      {"die", &FireButton::die, &own},
  };
  for (const FireClip& c : fireClips) {
    EXPECT_TRUE(hasState(*c.on, c.name, fire.*c.member));
  }
  // A shot window is 2 s: a shorter shot clip would release a second arrow in it, and a much
  // longer one would release none in some windows.
  for (const FireButton::Clip& shot : {fire.tempStandingAnim, fire.tempHorseAttackAnim}) {
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->length(), 2.0f) << shot->name();
    EXPECT_EQ(archer.state(shot->name())->wrapMode(), engine::WrapMode::Loop) << shot->name();
  }
}

// An animal's marker must be the one that the hit test shows for the animal's tag, or its
// behaviours go on after the kill (or stop when another animal is killed).
std::string markerFor(const std::string& tag) {
  for (int n = 1; n <= 8; ++n) {
    if (tag == "Dear" + std::to_string(n)) {
      return "Stag" + std::to_string(n) + "Empty";
    }
    if (tag == "Stag" + std::to_string(n)) {
      return "Stag" + std::to_string(8 + n) + "Empty";
    }
  }
  return "";
}

TEST_F(SandboxTest, EveryAnimalIsWiredToItsOwnModelMarkerAndPatrol) {
  SandboxWorld sandbox("");
  const FireButton& fire = *sandbox.world.find("Player")->getComponent<FireButton>();
  const engine::Ref<engine::SceneObject> FireButton::*const markers[] = {
      &FireButton::Stag1Empty,  &FireButton::Stag2Empty,  &FireButton::Stag3Empty,
      &FireButton::Stag4Empty,  &FireButton::Stag5Empty,  &FireButton::Stag6Empty,
      &FireButton::Stag7Empty,  &FireButton::Stag8Empty,  &FireButton::Stag9Empty,
      &FireButton::Stag10Empty, &FireButton::Stag11Empty, &FireButton::Stag12Empty,
      &FireButton::Stag13Empty, &FireButton::Stag14Empty, &FireButton::Stag15Empty,
      &FireButton::Stag16Empty};
  std::vector<const engine::SceneObject*> fireMarkers;
  for (std::size_t i = 0; i < std::size(markers); ++i) {
    const engine::SceneObject& m = *(fire.*markers[i]);
    EXPECT_EQ(m.name(), "Stag" + std::to_string(i + 1) + "Empty");
    EXPECT_FALSE(m.activeSelf()) << m.name();
    fireMarkers.push_back(&m);
  }

  std::set<std::string> tags;
  int enemies = 0;
  // The animals to hunt, and apart from them the hostile ones that cannot be killed.
  std::vector<engine::Transform*> animals = sandbox.object("Animals").children();
  for (engine::Transform* t : sandbox.object("Predators").children()) {
    EXPECT_EQ(t->object().tag(), "Enemy") << t->object().path();
    animals.push_back(t);
  }
  for (engine::Transform* t : animals) {
    const engine::SceneObject& animal = t->object();
    SCOPED_TRACE(animal.path() + " tagged " + animal.tag());
    tags.insert(animal.tag());
    const DeactivePat& watch = *animal.getComponent<DeactivePat>();
    const engine::SceneObject& marker = *watch.NodeStag1Empt;
    EXPECT_FALSE(marker.activeSelf());
    const bool fireMarker =
        std::find(fireMarkers.begin(), fireMarkers.end(), &marker) != fireMarkers.end();
    if (animal.tag() == "Enemy") {
      ++enemies;
      EXPECT_FALSE(fireMarker) << "a kill would switch the enemy off: " << marker.name();
    } else {
      ASSERT_NE(markerFor(animal.tag()), "") << "not a kill tag";
      EXPECT_EQ(marker.name(), markerFor(animal.tag()));
      EXPECT_TRUE(fireMarker) << marker.path();
    }

    // Its own parts, not another animal's.
    const PatrolBehavior& patrol = *animal.getComponent<PatrolBehavior>();
    const MarineTroopHitDownToRun& ai = *animal.getComponent<MarineTroopHitDownToRun>();
    EXPECT_EQ(&*watch.enemy, &animal);
    EXPECT_EQ(&*watch.patr, &patrol);
    EXPECT_EQ(&*watch.AI, &ai);
    EXPECT_FALSE(ai.enabled());
    EXPECT_EQ(&ai.model->object().transform().parent()->object(), &animal);
    EXPECT_EQ(&ai.zombieForDist->object(), &animal);
    // Raised off the feet, so that the strike ray, cast from the feet, starts outside it.
    const engine::CapsuleCollider& capsule = *animal.getComponent<engine::CapsuleCollider>();
    EXPECT_GT(capsule.center.y - capsule.height / 2, 0.0f);

    const engine::Animation& own = *animal.getComponent<Animation>();
    const engine::Animation& model = *ai.model->object().getComponent<Animation>();
    EXPECT_TRUE(hasState(model, "moveAnim", ai.moveAnim));
    EXPECT_TRUE(hasState(model, "attackAnim", ai.attackAnim));
    EXPECT_TRUE(hasState(model, "idleAnim", ai.idleAnim));
    EXPECT_TRUE(hasState(own, "attackAnim", ai.attackAnim));
    EXPECT_TRUE(hasState(own, "deathAnim", animal.getComponent<DeathAnimPlay>()->deathAnim));
    ASSERT_FALSE(patrol.patrolWalkAnimationList.empty());
    ASSERT_FALSE(patrol.patrolIdleAnimationList.empty());
    for (const auto& clip : patrol.patrolWalkAnimationList) {
      EXPECT_TRUE(hasState(own, "patrolWalkAnimationList", clip));
    }
    for (const auto& clip : patrol.patrolIdleAnimationList) {
      EXPECT_TRUE(hasState(own, "patrolIdleAnimationList", clip));
    }
    // Patrol points lie on the ground, a walk apart, and belong to no animal.
    ASSERT_GE(patrol.patrolPoints.size(), 2u);
    for (std::size_t i = 0; i < patrol.patrolPoints.size(); ++i) {
      const engine::Transform& p = *patrol.patrolPoints[i];
      const engine::Transform& next = *patrol.patrolPoints[(i + 1) % patrol.patrolPoints.size()];
      EXPECT_NEAR(p.position().y, wildlife::groundHeight(sandbox.world, p.position()), 0.01f)
          << p.object().path();
      EXPECT_GT(Vector3::distance(p.position(), next.position()), 5.0f) << p.object().path();
      EXPECT_FALSE(p.isChildOf(*t)) << p.object().path();
    }
  }
  EXPECT_GE(tags.size(), 5u);
  EXPECT_EQ(enemies, 1);
}

struct Scenario {
  const char* name;
  const char* script;
  int seconds;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& param) {
  return param.param.name;
}

class SandboxScenarioTest : public SandboxTest, public ::testing::WithParamInterface<Scenario> {};

// Every path through the archer's and the animals' behaviours finds what it needs.
TEST_P(SandboxScenarioTest, RunsWithoutAnEngineComplaint) {
  const Scenario& s = GetParam();
  const std::vector<std::string> lines = splitLines(play(s.script, s.seconds));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
}

// Riding: mount, ride forward and on a diagonal, jump, shoot from the saddle, rear, dismount,
// then on foot strafe both ways, walk a diagonal, back off, turn and tilt, jump.
constexpr const char* kRideAndShoot = R"({"at": 0.5, "key": "RightControl", "down": true}
{"at": 0.7, "key": "RightControl", "down": false}
{"at": 2, "axis": "Vertical", "value": 1}
{"at": 4, "axis": "Horizontal", "value": 1}
{"at": 5, "axis": "Horizontal", "value": 0}
{"at": 5, "key": "Space", "down": true}
{"at": 5.2, "key": "Space", "down": false}
{"at": 6, "axis": "Vertical", "value": 0}
{"at": 6.5, "key": "LeftControl", "down": true}
{"at": 8.6, "key": "LeftControl", "down": false}
{"at": 9, "key": "Space", "down": true}
{"at": 9.1, "key": "Space", "down": false}
{"at": 11.5, "key": "Escape", "down": true}
{"at": 11.7, "key": "Escape", "down": false}
{"at": 12, "axis": "Horizontal", "value": -1}
{"at": 13, "axis": "Horizontal", "value": 1}
{"at": 13, "axis": "Vertical", "value": 1}
{"at": 14, "axis": "Vertical", "value": -1}
{"at": 14, "axis": "Horizontal", "value": 0}
{"at": 14.5, "axis": "Mouse X", "value": 1}
{"at": 14.5, "axis": "Mouse Y", "value": -1}
{"at": 15, "key": "Space", "down": true}
)";

// Walking up to the deer ahead until it charges and strikes, then running on up the slope.
constexpr const char* kMeetTheDeer = R"({"at": 0, "axis": "Vertical", "value": 1}
{"at": 0, "axis": "Horizontal", "value": 0.2}
)";

// The fire control touched instead of the key, twice, with a pause between.
constexpr const char* kTouchFire = R"({"at": 0.5, "touch": "down", "id": 0, "x": 1100, "y": 50}
{"at": 0.6, "touch": "up", "id": 0, "x": 1100, "y": 50}
{"at": 4, "touch": "down", "id": 0, "x": 1100, "y": 50}
{"at": 6.5, "touch": "up", "id": 0, "x": 1100, "y": 50}
)";

INSTANTIATE_TEST_SUITE_P(Sandbox, SandboxScenarioTest,
                         ::testing::Values(Scenario{"Idle", "", 5},
                                           Scenario{"HoldFire", kHoldFire, 14},
                                           Scenario{"TouchFire", kTouchFire, 10},
                                           Scenario{"MeetTheDeer", kMeetTheDeer, 25},
                                           Scenario{"RideAndShoot", kRideAndShoot, 16}),
                         scenarioName);

// --------------------------------------------------------------- repeatability

TEST_F(SandboxTest, TheSameRunTwiceLogsTheSameBytes) {
  // Riding and shooting, and a chase with the animals' random strikes and patrol waits.
  for (const Scenario& s :
       {Scenario{"RideAndShoot", kRideAndShoot, 16}, Scenario{"MeetTheDeer", kMeetTheDeer, 25}}) {
    SCOPED_TRACE(s.name);
    const std::string first = play(s.script, s.seconds);
    const std::string second = play(s.script, s.seconds);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the logs differ";
  }
}

}  // namespace
