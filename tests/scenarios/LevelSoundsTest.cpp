// What a player hears in the real levels and menus, run headless with the recording null audio
// backend: each level's ambience from its first second, the archer's steps on foot and on
// horseback, the bow and the arrow of a shot, the menus' tune, and silence with the sound
// switch off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/shared/InputScript.h"
#include "state/GameState.h"

namespace test {
namespace {

using engine::NullAudioBackend;
using engine::Vector3;
using Play = NullAudioBackend::Play;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

constexpr int kFramesPerSecond = 60;
constexpr const char* kWalk = R"({"at": 0, "axis": "Vertical", "value": 1})";
constexpr const char* kHoldFire = R"({"at": 0, "key": "LeftControl", "down": true})";
// The RIDE control of the levels' 1280 x 800 screen, tapped at 0.5 s, then the joystick ahead.
constexpr const char* kRide = R"({"at": 0.5, "touch": "down", "id": 2, "x": 1152, "y": 540})"
                              "\n"
                              R"({"at": 0.6, "touch": "up", "id": 2, "x": 1152, "y": 540})"
                              "\n"
                              R"({"at": 1.0, "axis": "Vertical", "value": 1})";

// A scene of the build run as the headless program runs it, on a store of the test's own.
class HeardWorld {
 public:
  HeardWorld(const std::string& scene, const std::string& script, bool soundOff = false)
      : runner_(world, 1) {
    GameState::resetToProgramStart();
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    if (soundOff) {
      world.store().setString("SoundOn", "False");
    }
    runner_.setScript(platform::InputScript::parse(script, "script"));
    const std::optional<int> index = world.buildList().indexOf(scene);
    if (!index || !world.start(*index)) {
      throw std::runtime_error("the build list cannot start " + scene);
    }
  }
  ~HeardWorld() { GameState::resetToProgramStart(); }
  HeardWorld(const HeardWorld&) = delete;
  HeardWorld& operator=(const HeardWorld&) = delete;

  void runSeconds(double seconds) {
    runner_.run(static_cast<int>(std::lround(seconds * kFramesPerSecond)));
  }
  const std::vector<Play>& plays() {
    return dynamic_cast<NullAudioBackend&>(engine::AudioSystem::of(world).backend()).plays();
  }
  std::vector<Play> playsOf(const std::string& clip) {
    std::vector<Play> found;
    for (const Play& p : plays()) {
      if (p.clip == clip) {
        found.push_back(p);
      }
    }
    return found;
  }
  Vector3 positionOf(const std::string& name) {
    engine::Ref<engine::SceneObject> found = world.find(name);
    if (!found) {
      throw std::runtime_error("no active object " + name);
    }
    return found->transform().position();
  }

  engine::World world;

 private:
  platform::HeadlessRunner runner_;
};

struct LevelAmbience {
  const char* scene;
  std::set<std::string> loops;  // what plays round and round from the first second
};

void PrintTo(const LevelAmbience& c, std::ostream* os) {
  *os << c.scene;
}

class LevelAmbienceTest : public ::testing::TestWithParam<LevelAmbience> {};

TEST_P(LevelAmbienceTest, PlaysFromTheFirstSecondOnLoop) {
  HeardWorld level(GetParam().scene, "");
  level.runSeconds(1);
  std::set<std::string> loops;
  for (const Play& p : level.plays()) {
    EXPECT_LT(p.time, 1.0) << p.clip;
    EXPECT_GT(p.volume, 0.0f) << p.clip;
    EXPECT_LE(p.volume, 1.0f) << p.clip;
    if (p.loop) {
      loops.insert(p.clip);
    }
  }
  EXPECT_EQ(loops, GetParam().loops);
}

const std::set<std::string> kDay = {"windLoop", "birdsLoop", "birdsLoop2"};
const std::set<std::string> kLake = {"windLoop", "birdsLoop", "birdsLoop2", "waterLoop"};
const std::set<std::string> kEvening = {"windLoop", "birdsLoop", "birdsLoop2", "insectsLoop"};

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelAmbienceTest,
    ::testing::Values(LevelAmbience{"Sandbox", {"windLoop", "birdsLoop", "birdsLoop2"}},
                      LevelAmbience{"Level1", kDay}, LevelAmbience{"Level2", kDay},
                      LevelAmbience{"Level3", kLake}, LevelAmbience{"Level4", kDay},
                      LevelAmbience{"Level5", kEvening}, LevelAmbience{"Level5Demo", kEvening},
                      LevelAmbience{"Menu", {"menuMusic"}},
                      LevelAmbience{"GameLevels", {"menuMusic"}}),
    [](const ::testing::TestParamInfo<LevelAmbience>& p) { return std::string(p.param.scene); });

TEST(LevelSoundsTest, TheLakeIsHeardFromTheWater) {
  HeardWorld level("Level3", "");
  level.runSeconds(0.5);
  const std::vector<Play> water = level.playsOf("waterLoop");
  ASSERT_EQ(water.size(), 1u);
  const Vector3 lake = level.positionOf("Lake");
  EXPECT_NEAR(water[0].position.x, lake.x, 0.01f);
  EXPECT_NEAR(water[0].position.z, lake.z, 0.01f);
}

// Steps by the stride: walking for 6 s sounds a footstep about every 0.8 m, faster once the
// walk turns into a run; standing sounds none; riding sounds hoofbeats instead.
TEST(LevelSoundsTest, StepsFollowTheArchersGait) {
  struct Case {
    const char* name;
    const char* script;
    std::size_t minFootSteps;
    std::size_t maxFootSteps;
    std::size_t minHoofBeats;
  };
  const Case cases[] = {
      {"standing", "", 0, 0, 0},
      {"walking", kWalk, 4, 1000, 0},
      {"riding", kRide, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeardWorld level("Level3", c.script);
    const Vector3 start = level.positionOf("Player");
    level.runSeconds(6);
    const Vector3 end = level.positionOf("Player");
    const std::vector<Play> steps = level.playsOf("footStep");
    const std::vector<Play> hooves = level.playsOf("hoofBeat");
    EXPECT_GE(steps.size(), c.minFootSteps);
    EXPECT_LE(steps.size(), c.maxFootSteps);
    EXPECT_GE(hooves.size(), c.minHoofBeats);
    if (c.minHoofBeats == 0) {
      EXPECT_EQ(hooves.size(), 0u);
    }
    const float travelled = std::hypot(end.x - start.x, end.z - start.z);
    if (!steps.empty() && c.minHoofBeats == 0) {
      // One a stride of the ground covered, give or take the first half stride.
      EXPECT_NEAR(static_cast<float>(steps.size()), travelled / 0.8f, 1.5f);
    }
    for (const Play& p : steps) {
      EXPECT_TRUE(p.oneShot);
      EXPECT_FALSE(p.loop);
    }
  }
}

// A shot: the bow is drawn as the arrow comes into the hand, the release sounds the moment the
// arrow leaves, well before the hit test's shot sound 3 s after the press, and the arrow is
// heard where its flight ends.
TEST(LevelSoundsTest, AShotHearsTheDrawTheReleaseAndTheHit) {
  HeardWorld level("Level3", kHoldFire);
  level.runSeconds(5.5);
  const std::vector<Play> draws = level.playsOf("bowDraw");
  const std::vector<Play> releases = level.playsOf("bowShot");
  const std::vector<Play> hits = level.playsOf("arrowHit");
  const std::vector<Play> shotSounds = level.playsOf("bowRelease");
  ASSERT_FALSE(draws.empty());
  ASSERT_FALSE(releases.empty());
  ASSERT_FALSE(hits.empty());
  ASSERT_FALSE(shotSounds.empty());
  EXPECT_LE(draws[0].time, releases[0].time);
  EXPECT_LT(releases[0].time, shotSounds[0].time - 1.0);
  EXPECT_LT(releases[0].time, hits[0].time);
  const Vector3 archer = level.positionOf("Player");
  EXPECT_LT(Vector3::distance(releases[0].position, archer), 3.0f);
  EXPECT_GT(Vector3::distance(hits[0].position, releases[0].position), 10.0f);
}

// With the stored switch off the listener volume is 0, and so is every sound heard, in a level
// and in the menus.
TEST(LevelSoundsTest, TheSoundSwitchOffSilencesEverything) {
  for (const char* scene : {"Level3", "Menu", "GameLevels"}) {
    SCOPED_TRACE(scene);
    HeardWorld world(scene, kWalk, true);
    world.runSeconds(3);
    EXPECT_EQ(engine::AudioSystem::of(world.world).listenerVolume(), 0.0f);
    ASSERT_FALSE(world.plays().empty());
    for (const Play& p : world.plays()) {
      EXPECT_EQ(p.volume, 0.0f) << p.clip;
    }
  }
}

}  // namespace
}  // namespace test
