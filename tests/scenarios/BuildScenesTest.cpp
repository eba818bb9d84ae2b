// Every scene of the build as the program runs it, and the hunting levels as a player meets
// them: each level its own ground, its animals to hunt with the kill tags, wolves that cannot be
// killed, open ways from the start to every animal, and the watcher that leads on to the next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ads/rewarded/RewardedAddsSettings.h"
#include "combat/FireButton.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/ShownAd.h"
#include "engine/assets/TerrainData.h"
#include "engine/content/ContentLoader.h"
#include "engine/controls/TouchButton.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiCanvas.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/GameController.h"
#include "level/GamePlay.h"
#include "level/LevelClearWatcher.h"
#include "level/RadarSystem.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GameState.h"
#include "wildlife/AnimalSupport.h"
#include "wildlife/DeactivePat.h"
#include "wildlife/PatrolBehavior.h"

namespace test {
namespace {

using engine::Vector2;
using engine::Vector3;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

struct BuiltScene {
  int index;
  std::string name;
};

void PrintTo(const BuiltScene& s, std::ostream* os) {
  *os << s.index << " " << s.name;
}

std::vector<BuiltScene> buildScenes() {
  std::ifstream in(kContent / "build.json");
  const nlohmann::json build = nlohmann::json::parse(in);
  std::vector<BuiltScene> scenes;
  for (const auto& s : build["scenes"]) {
    scenes.push_back({s["index"].get<int>(), s["name"].get<std::string>()});
  }
  return scenes;
}

// The content folder's build in a world of the test's own, at the screen size of a phone.
class BuiltWorld {
 public:
  explicit BuiltWorld(const std::string& scene) : runner(world, 1) {
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    const std::optional<int> index = world.buildList().indexOf(scene);
    if (!index || !world.start(*index)) {
      throw std::runtime_error("the build list cannot start " + scene);
    }
  }

  engine::SceneObject& object(const std::string& path) {
    engine::Ref<engine::SceneObject> found = world.find(path);
    if (!found) {
      throw std::runtime_error("no active object " + path);
    }
    return *found;
  }

  engine::World world;
  platform::HeadlessRunner runner;
};

class BuildScenesTest : public ::testing::TestWithParam<BuiltScene> {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }
};

// The engine's error lines: a missing reference, a failed callback or behaviour, an operation
// or scene that does not exist, a clip without a state, a sound without a clip. (An ad network's
// failure, "Banner Error: ...", is the adapters' own report and is handled by their retries.)
bool isComplaint(const std::string& line) {
  for (std::string_view start : {"MissingReference", "Exception", "Error", "error",
                                 "Animation on \"", "AudioSource on \"", "Rigidbody.", "Scene "}) {
    if (line.rfind(start, 0) == 0) {
      return true;
    }
  }
  for (std::string_view part : {" has no operation ", " cannot repeat ", " failed to build"}) {
    if (line.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST_P(BuildScenesTest, LoadsAndRunsSixHundredFramesWithoutAComplaint) {
  BuiltWorld built(GetParam().name);
  EXPECT_EQ(built.world.activeSceneIndex(), GetParam().index);
  EXPECT_EQ(built.runner.run(600), 600);
  std::vector<std::string> complaints;
  for (const std::string& line : built.world.log().lines()) {
    if (isComplaint(line)) {
      complaints.push_back(line);
    }
  }
  EXPECT_EQ(complaints, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Build, BuildScenesTest, ::testing::ValuesIn(buildScenes()),
                         [](const ::testing::TestParamInfo<BuiltScene>& p) {
                           return std::to_string(p.param.index) + "_" + p.param.name;
                         });

TEST(BuildListTest, HoldsTheStartTheMenuFiveLevelsTheSelectionAndTheLastLevel) {
  std::vector<std::string> names;
  for (const BuiltScene& s : buildScenes()) {
    EXPECT_EQ(s.index, static_cast<int>(names.size())) << s.name;
    names.push_back(s.name);
  }
  ASSERT_GE(names.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
            (std::vector<std::string>{"Start", "Menu", "Level1", "Level2", "Level3", "Level4",
                                      "Level5", "GameLevels", "Level5Demo"}));
}

// ------------------------------------------------------------------ the hunting levels

struct LevelCase {
  const char* scene;
  const char* watcher;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.scene;
}

std::string killMarker(const std::string& tag) {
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

float flatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// How far p lies from the straight way from a to b, across the ground.
float wayDistance(Vector3 p, Vector3 a, Vector3 b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float length = dx * dx + dz * dz;
  const float t =
      length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

class HuntingLevelTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }
};

TEST_P(HuntingLevelTest, HasEverythingAPlayerNeedsToHuntAndGoOn) {
  const LevelCase& c = GetParam();
  BuiltWorld level(c.scene);
  engine::World& world = level.world;

  // The watcher of this level, watching the animal collection.
  const auto watcher = level.object("LevelClear").getComponent<LevelClearWatcher>();
  ASSERT_TRUE(watcher);
  EXPECT_EQ(std::string(watcher->rule().className), c.watcher);
  EXPECT_EQ(&*watcher->zombieCollection, &level.object("Animals"));

  // The archer with horse and bow, the HUD, the stage controller, the radar, the coin label.
  EXPECT_TRUE(level.object("Player").getComponent<FireButton>());
  level.object("horseSaddle");
  level.object("Bow");
  EXPECT_TRUE(level.object("HUD").getComponent<GamePlay>());
  EXPECT_TRUE(level.object("StageHud").getComponent<GameController>());
  const RadarSystem& radar = *level.object("StageHud").getComponent<RadarSystem>();
  EXPECT_TRUE(level.object("RewardedGroup").getComponent<RewardedAddsSettings>());
  EXPECT_EQ(level.object("CoinsText").transform().parent(),
            &level.object("RewardedGroup").transform());

  const Vector3 spawn = level.object("PlayerSpawn").transform().position();
  std::vector<Vector3> starts;
  std::vector<std::pair<Vector3, Vector3>> ways;
  std::set<std::string> tags;
  const std::vector<engine::Transform*> animals = level.object("Animals").transform().children();
  ASSERT_GE(animals.size(), 1u);
  ASSERT_LE(animals.size(), 16u);
  auto walker = [&](engine::SceneObject& animal) {
    SCOPED_TRACE(animal.path());
    const Vector3 at = animal.transform().position();
    EXPECT_NEAR(at.y, wildlife::groundHeight(world, at), 0.05f) << "stands on the ground";
    ways.emplace_back(spawn, at);
    const PatrolBehavior& patrol = *animal.getComponent<PatrolBehavior>();
    ASSERT_GE(patrol.patrolPoints.size(), 2u);
    Vector3 last = at;
    for (std::size_t i = 0; i <= patrol.patrolPoints.size(); ++i) {
      const Vector3 p = patrol.patrolPoints[i % patrol.patrolPoints.size()]->position();
      EXPECT_NEAR(p.y, wildlife::groundHeight(world, p), 0.05f) << "a patrol point on the ground";
      ways.emplace_back(last, p);
      last = p;
    }
  };
  for (engine::Transform* t : animals) {
    engine::SceneObject& animal = t->object();
    walker(animal);
    EXPECT_TRUE(tags.insert(animal.tag()).second) << "one animal per kill tag: " << animal.tag();
    ASSERT_NE(killMarker(animal.tag()), "") << animal.path() << " has no kill tag";
    EXPECT_EQ(animal.getComponent<DeactivePat>()->NodeStag1Empt->name(), killMarker(animal.tag()));
    EXPECT_TRUE(animal.getComponent<engine::CapsuleCollider>()) << "counts for the watcher";
    EXPECT_NE(std::find(radar.EnemyTag.begin(), radar.EnemyTag.end(), animal.tag()),
              radar.EnemyTag.end())
        << "on the radar";
    starts.push_back(animal.transform().position());
  }
  // The first animals close to the start, the rest spread over the map.
  std::sort(starts.begin(), starts.end(),
            [&](Vector3 a, Vector3 b) { return flatDistance(a, spawn) < flatDistance(b, spawn); });
  EXPECT_LT(flatDistance(starts.front(), spawn), 25.0f);
  const float width = engine::Terrain::activeTerrain(world)->terrainData->size().x;
  EXPECT_GT(flatDistance(starts.back(), spawn), 0.25f * width);

  // Wolves, outside the collection, with a marker no kill activates.
  const std::vector<engine::Transform*> wolves = level.object("Predators").transform().children();
  EXPECT_GE(wolves.size(), 1u);
  for (engine::Transform* t : wolves) {
    EXPECT_EQ(t->object().tag(), "Enemy");
    EXPECT_EQ(killMarker(t->object().getComponent<DeactivePat>()->NodeStag1Empt->name()), "");
    walker(t->object());
  }

  // Trees and rocks stand on the ground, block with a collider and leave every way open.
  const std::vector<engine::Transform*> scenery = level.object("Scenery").transform().children();
  int obstacles = 0;
  for (engine::Transform* t : scenery) {
    if (!t->object().getComponent<engine::BoxCollider>()) {
      continue;  // the water of a lake
    }
    ++obstacles;
    const Vector3 p = t->position();
    EXPECT_NEAR(p.y, wildlife::groundHeight(world, p), 0.05f) << t->object().path();
    for (const auto& [a, b] : ways) {
      EXPECT_GT(wayDistance(p, a, b), 2.0f) << t->object().path() << " stands in a way";
    }
  }
  EXPECT_GE(obstacles, 20);
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The start scene's banners sit at the top of the screen through the levels: the radar, the
// pause button and the level banner stay below them, and the radar clears the RIDE control,
// on a phone's 2.16:1 screen, 16:9, 16:10, 4:3 and 5:4, and on taller screens, where the
// banner (a twelfth of the height) reaches below the radar's offset.
TEST_P(HuntingLevelTest, TheHudStaysClearOfATopBannerOnScreensOfEveryShape) {
  BuiltWorld level(GetParam().scene);
  const RadarSystem& radar = *level.object("StageHud").getComponent<RadarSystem>();
  ASSERT_EQ(radar.PositionAlignment, Alignment::RightTop);
  const auto& ride = *level.object("horseOn").getComponent<engine::TouchButton>();
  engine::ads::ShownBanner banner;
  banner.position = "top";
  banner.fullWidth = true;
  engine::ads::AdSimulation::of(level.world).showBanner(banner);
  for (const Vector2 size :
       {Vector2{1688, 780}, Vector2{1280, 720}, Vector2{1280, 800}, Vector2{1024, 768},
        Vector2{1280, 1024}, Vector2{1920, 1080}, Vector2{2560, 1600}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                 std::to_string(static_cast<int>(size.y)));
    level.world.screen().setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    level.runner.run(1);
    const engine::Rect ad = banner.rect(static_cast<int>(size.x), static_cast<int>(size.y));
    const engine::Rect radarRect{radar.screenCorner().x, radar.screenCorner().y, radar.Size,
                                 radar.Size};
    EXPECT_EQ(radarRect.x, size.x - radar.Size + radar.PositionOffset.x);
    EXPECT_FALSE(overlap(radarRect, ad)) << "the radar lies under the banner";
    EXPECT_FALSE(overlap(radarRect, ride.screenRect(size))) << "the radar covers RIDE";
    EXPECT_GE(0.1f * size.y, ad.yMax()) << "the pause button lies under the banner";
    EXPECT_GE(0.13f * size.y, ad.yMax()) << "the level banner lies under the ad";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HuntingLevelTest,
    ::testing::Values(LevelCase{"Level1", "playerfire2"}, LevelCase{"Level2", "playerfire3"},
                      LevelCase{"Level3", "PlayerFire4"}, LevelCase{"Level4", "PlayerFire5"},
                      LevelCase{"Level5", "PlayerFire7"}, LevelCase{"Level5Demo", "LastLevel"}),
    [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.scene); });

// The banner stays up from the start scene on, and every screen of retained UI can come up
// under it (the menus, the privacy notice, the internet gate and the low-memory dialogue): their
// buttons and texts lie below a full-width top banner on screens of every shape.
TEST(RetainedScreensTest, KeepTheirButtonsAndTextsClearOfATopBanner) {
  for (const char* scene : {"Start", "Menu"}) {
    BuiltWorld built(scene);
    engine::World& world = built.world;
    for (engine::UiCanvas* canvas : world.componentsOfType<engine::UiCanvas>()) {
      for (const engine::Transform* t = &canvas->object().transform(); t != nullptr;
           t = t->parent().tryGet()) {
        t->object().setActive(true);
      }
    }
    engine::ads::ShownBanner banner;
    banner.position = "top";
    banner.fullWidth = true;
    for (const Vector2 size : {Vector2{1688, 780}, Vector2{1280, 720}, Vector2{1280, 800},
                               Vector2{1024, 768}, Vector2{1280, 1024}, Vector2{1920, 1080}}) {
      world.screen().setSize(static_cast<int>(size.x), static_cast<int>(size.y));
      const engine::Rect ad = banner.rect(static_cast<int>(size.x), static_cast<int>(size.y));
      const std::string where = std::string(scene) + " at " +
                                std::to_string(static_cast<int>(size.x)) + "x" +
                                std::to_string(static_cast<int>(size.y)) + ": ";
      for (const engine::Button* b : world.componentsOfType<engine::Button>()) {
        EXPECT_FALSE(overlap(b->screenRect(), ad))
            << where << "the button on \"" << b->object().name() << "\" lies under the banner";
      }
      for (const engine::Text* t : world.componentsOfType<engine::Text>()) {
        const engine::Rect placed =
            engine::UiCanvas::placeOnScreen(t->object(), t->rect, t->anchor);
        EXPECT_FALSE(overlap(placed, ad)) << where << "the text \"" << t->text << "\" on \""
                                          << t->object().name() << "\" lies under the banner";
      }
    }
  }
}

// Later levels are larger and hold more animals and more wolves.
TEST(HuntingLevelsTest, GrowFromTheFirstToTheLast) {
  float lastWidth = 0;
  std::size_t lastAnimals = 0;
  std::size_t lastWolves = 0;
  for (const char* scene : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level5Demo"}) {
    GameState::resetToProgramStart();
    BuiltWorld level(scene);
    const float width = engine::Terrain::activeTerrain(level.world)->terrainData->size().x;
    const std::size_t animals = level.object("Animals").transform().children().size();
    const std::size_t wolves = level.object("Predators").transform().children().size();
    EXPECT_GE(width, lastWidth) << scene;
    EXPECT_GT(animals, lastAnimals) << scene;
    EXPECT_GE(wolves, lastWolves) << scene;
    lastWidth = width;
    lastAnimals = animals;
    lastWolves = wolves;
  }
  EXPECT_EQ(lastAnimals, 16u) << "the last level holds every kill tag";
  GameState::resetToProgramStart();
}

}  // namespace
}  // namespace test
