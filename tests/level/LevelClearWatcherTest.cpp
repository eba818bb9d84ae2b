/*
 * Drives level watchers through a small scripted build and reads back what they leave behind: the
 * stored key, the draw list, the count of ad shows, the log and the active scene. The fixture's
 * start makes the ad object and the scene list and loads the level but runs no frame, so a test
 * can still alter the watcher before its first pass. Taps aim at GUI rectangles worked out for a
 * 1280 by 800 screen. The last tests leave the fixture aside and check the more-games address by
 * itself, on a LastLevel component and through the content loader.
 */
#include "level/LevelClearWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/Store.h"
#include "level/LastLevel.h"
#include "level/LevelWorld.h"
#include "level/WatcherFamily.h"
#include "level/playerfire2.h"
#include "support/ContentFolder.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::Rect;

// Must equal the size LevelWorld::SetUp gives the screen, because the taps and the expected panel
// rectangle are computed from it.
constexpr float kSW = 1280.0f;
constexpr float kSH = 800.0f;
// Replay spans x 409.6 to 649.6 and next starts at 640, so the two overlap by 9.6 px. A tap goes
// to the centre, x 529.6 or 760, and each of those lies in one rectangle only.
const Rect kReplayButton{0.32f * kSW, 0.44f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kNextButton{0.5f * kSW, 0.44f * kSH, 0.3f * kSH, 0.12f * kSH};
// The bottom row runs from y 720 to 816, past the 800 px screen, but its centre at 768 is still on
// it, so a tap can reach it.
const Rect kMenuButton{0.32f * kSW, 0.9f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kMoreGamesButton{0.55f * kSW, 0.9f * kSH, 0.3f * kSH, 0.12f * kSH};

// Builds the settings in memory with both keys present. Tests that need a missing key have to
// build their own map.
std::shared_ptr<const engine::Settings> links(std::string host, std::string developer) {
  return std::make_shared<const engine::Settings>(
      "links", std::map<std::string, std::string, std::less<>>{
                   {"storeHost", std::move(host)}, {"developerName", std::move(developer)}});
}

// A level scene (build index 2) with a watcher of the given class over a collection of
// animals, in a build of scenes 0 to 6 and "Level5Demo"; the ad object is kept across loads.
class WatcherTest : public LevelWorld {
 protected:
  // Scene 6 is the highest index a watcher in the table below goes on to, so the list must reach
  // at least that far.
  static constexpr int kScenes = 7;

  // The ad object has to exist before the level's first frame, or there is nothing to count the
  // shows. The scene builders capture their arguments by value because they run again on a reload,
  // after this call has returned.
  void start(const std::string& watcherClass, int animals = 0) {
    withAdObject();
    engine::BuildList list;
    for (int i = 0; i < kScenes; ++i) {
      list.add("Scene" + std::to_string(i), [this, i, watcherClass, animals](engine::World& w) {
        w.createObject("Scene" + std::to_string(i));
        if (i == kLevelScene) {
          buildLevel(w, watcherClass, animals);
        }
      });
    }
    // Added last, so it sits at index 7; the test for it compares the scene's name instead of its
    // index.
    list.add("Level5Demo", [](engine::World& w) { w.createObject("Level5Demo"); });
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(kLevelScene));
  }

  // Runs on each load of the level scene, so a replay gets a new collection and a new watcher. An
  // ASSERT that fails here leaves only this method, and the load itself carries on.
  void buildLevel(engine::World& w, const std::string& watcherClass, int animals) {
    engine::SceneObject& collection = w.createObject("Animals");
    for (int i = 0; i < animals; ++i) {
      engine::SceneObject& animal = w.createObject("Animal" + std::to_string(i));
      animal.transform().setParent(&collection.transform());
      animal.addComponent<engine::CapsuleCollider>();
    }
    engine::SceneObject& screen = w.createObject("ClearScreen");
    // Creating the watcher by its registered name, as content does, also proves that the class is
    // registered. The cast then checks that it belongs to the watcher family.
    const engine::ComponentType* type = engine::ComponentRegistry::global().find(watcherClass);
    ASSERT_NE(type, nullptr) << watcherClass << " is not a component content can place";
    auto* watcher = dynamic_cast<LevelClearWatcher*>(type->create(screen));
    ASSERT_NE(watcher, nullptr);
    watcher->zombieCollection = &collection;
    watcher->levelClear = makeImage("clearPanel");
    // Four styles cover style0 to style3, the images by which the tests tell the buttons apart.
    watcher->gameCleardSkin = makeSkin("cleared", 4);
    watcher->linkSettings = links("play.google.com", "Stagbow Games");
  }

  // Looks the watcher up by name on each call, so that it is not a pointer kept from before a
  // reload. The level scene must be active, since the result of find is dereferenced unchecked.
  LevelClearWatcher& watcher() {
    return *world.find("ClearScreen")->getComponent<LevelClearWatcher>();
  }
  engine::Transform& animal(int i) { return world.find("Animal" + std::to_string(i))->transform(); }
};

// ------------------------------------------------------------------ the family

struct FamilyCase {
  const char* className;
  const char* key;
  // Shows expected after three frames of a cleared level, which is one per load at most, not one
  // per frame.
  int adsAtClear;
  int nextStyle;  // -1: no next button
  // When empty, the next scene is compared by nextSceneName instead. The last level leaves both
  // unset because its case returns before they are read.
  std::optional<int> nextScene;
  const char* nextSceneName;
  // Further shows caused by the tap on the next button, added to adsAtClear: 1 + 1 = 2 for
  // playerfire2, 0 + 0 for PlayerFire4.
  int adsAfterNext;
};

class WatcherFamilyTest : public WatcherTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(WatcherFamilyTest, StoresItsKeyAndGoesOnToItsNextScene) {
  const FamilyCase& c = GetParam();
  start(c.className);
  // No capsule collider under the collection from the start: cleared on the first pass.
  stepFrames(1);
  // Read after a single frame: the key has to be stored in the same frame that finds the level
  // cleared.
  EXPECT_EQ(world.store().getString(c.key), "true");
  stepFrames(2);
  for (const char* other :
       {"level1cleared", "level2cleared", "level3cleared", "level4cleared", "level5cleared"}) {
    if (std::string(other) != c.key) {
      EXPECT_FALSE(world.store().hasKey(other)) << other;
    }
  }
  EXPECT_EQ(ads->shows, c.adsAtClear) << "once per level load";
  EXPECT_TRUE(drawn("clearPanel"));
  // Three frames have run, so an equal number of lines per frame gives a multiple of three; no
  // lines at all passes too. The prefix must match the logged text letter for letter.
  EXPECT_EQ(linesStartingWith("level 1 comleted").size() % 3, 0u);

  if (c.nextStyle < 0) {
    EXPECT_TRUE(drawn("style3")) << "the menu button";
    EXPECT_TRUE(drawn("style2")) << "the more-games button";
    // Has to come before the menu tap, which leaves the level. Opening the link keeps the scene as
    // it is.
    tap(kMoreGamesButton);
    ASSERT_EQ(world.device().openedUrls().size(), 1u);
    EXPECT_EQ(world.device().openedUrls()[0],
              "https://play.google.com/store/apps/developer?id=Stagbow%20Games&hl=en");
    EXPECT_EQ(world.activeSceneIndex(), kLevelScene);
    tap(kMenuButton);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    return;
  }
  EXPECT_TRUE(drawn("style1")) << "the replay button";
  EXPECT_TRUE(drawn("style" + std::to_string(c.nextStyle))) << "the next button";
  tap(kNextButton);
  EXPECT_EQ(ads->shows, c.adsAtClear + c.adsAfterNext);
  if (c.nextScene) {
    EXPECT_EQ(world.activeSceneIndex(), *c.nextScene);
  } else {
    EXPECT_EQ(world.activeSceneName(), c.nextSceneName);
  }
}

// The class name becomes the test's name, so it must be unique and made of letters, digits or
// underscores. The last three cases share the key level5cleared and differ in where they lead.
INSTANTIATE_TEST_SUITE_P(
    Levels, WatcherFamilyTest,
    ::testing::Values(FamilyCase{"playerfire2", "level1cleared", 1, 0, 3, nullptr, 1},
                      FamilyCase{"playerfire3", "level2cleared", 1, 0, 4, nullptr, 1},
                      FamilyCase{"PlayerFire4", "level3cleared", 0, 0, 5, nullptr, 0},
                      FamilyCase{"PlayerFire5", "level4cleared", 0, 0, 6, nullptr, 0},
                      FamilyCase{"PlayerFire6", "level5cleared", 0, 0, 6, nullptr, 0},
                      FamilyCase{"PlayerFire7", "level5cleared", 0, 2, std::nullopt, "Level5Demo",
                                 0},
                      FamilyCase{"LastLevel", "level5cleared", 0, -1, std::nullopt, nullptr, 0}),
    [](const ::testing::TestParamInfo<FamilyCase>& p) { return std::string(p.param.className); });

TEST(WatcherFamilyTable, EveryLevelHasOneRuleAndNoneStoresASixthLevel) {
  std::vector<std::string> names;
  for (const level::WatcherRule& rule : level::watcherRules()) {
    names.emplace_back(rule.className);
    // Comparing addresses demands that the lookup return the table's own entry and not a copy. It
    // also fails if two rules name the same watcher, as the lookup could return only one of them.
    EXPECT_EQ(&level::watcherRule(rule.watcher), &rule);
    EXPECT_GE(rule.clearedLevel, 1);
    EXPECT_LE(rule.clearedLevel, 5) << rule.className;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"playerfire2", "playerfire3", "PlayerFire4", "PlayerFire5",
                                      "PlayerFire6", "PlayerFire7", "LastLevel"}));
}

TEST_F(WatcherTest, TheReplayButtonReloadsTheLevelWithTheSoundOn) {
  start("playerfire3");
  stepFrames(1);
  // Muted first, so that the volume of 1 afterwards can only come from the replay.
  engine::AudioSystem::of(world).setListenerVolume(0.0f);
  tap(kReplayButton);
  EXPECT_EQ(engine::AudioSystem::of(world).listenerVolume(), 1.0f);
  EXPECT_EQ(world.activeSceneIndex(), kLevelScene);
  // The frame of the tap loads the level again, but the new watcher has not asked for an ad yet;
  // that happens in the next frame, which brings the count to 2.
  EXPECT_EQ(ads->shows, 1) << "only the clear-time one";
  stepFrames(1);
  EXPECT_EQ(ads->shows, 2) << "the reloaded level asks again";
}

// ------------------------------------------------------------------ the clear test

TEST_F(WatcherTest, TheLevelClearsOnceNoActiveAnimalHoldsACapsule) {
  start("playerfire2", 2);
  stepFrames(2);
  EXPECT_FALSE(drawn("clearPanel"));
  EXPECT_FALSE(playerfire2::goToNext1);
  // Set although the level is not cleared, so this flag tells that a pass ran, while goToNext1
  // waits for the clear.
  EXPECT_TRUE(playerfire2::isLevel2);

  // A switched-off collider still counts; a deactivated animal does not.
  animal(0).object().getComponent<engine::CapsuleCollider>()->setEnabled(false);
  stepFrames(1);
  EXPECT_FALSE(watcher().levelCleared());
  animal(0).object().setActive(false);
  stepFrames(1);
  EXPECT_FALSE(watcher().levelCleared());
  // Other colliders do not count.
  engine::SceneObject& rock = world.createObject("Rock");
  // The rock has to hang under the collection, or its box collider would not be in the place the
  // watcher searches.
  rock.transform().setParent(&world.find("Animals")->transform());
  rock.addComponent<engine::BoxCollider>();
  animal(1).object().setActive(false);
  stepFrames(1);
  EXPECT_TRUE(watcher().levelCleared());
  EXPECT_TRUE(drawn("clearPanel"));
  EXPECT_TRUE(playerfire2::goToNext1);
  EXPECT_EQ(ads->shows, 1);
  // The level is cleared while this field is still above zero, so it cannot serve as the clear
  // test.
  EXPECT_GT(watcher().zombieCollectionActive, 0);
}

TEST_F(WatcherTest, DeactivatingTheCollectionClearsTheLevel) {
  start("PlayerFire5", 3);
  stepFrames(1);
  EXPECT_FALSE(world.store().hasKey("level4cleared"));
  // The animals keep their own active flags; only their parent is switched off. The watcher must
  // therefore judge them by their state in the hierarchy.
  world.find("Animals")->setActive(false);
  stepFrames(1);
  EXPECT_EQ(world.store().getString("level4cleared"), "true");
}

TEST_F(WatcherTest, AMissingCollectionEndsEveryPass) {
  start("playerfire2");
  // Done before the first frame, so no pass has seen a collection yet.
  watcher().zombieCollection.reset();
  stepFrames(2);
  // A complete pass sets this flag even on an uncleared level, so false shows that the pass
  // stopped before reaching it.
  EXPECT_FALSE(playerfire2::isLevel2);
  EXPECT_FALSE(linesStartingWith("MissingReference").empty());
  EXPECT_FALSE(drawn("clearPanel"));
}

TEST_F(WatcherTest, ThePanelKeepsTheScreenSizeOfItsConstruction) {
  start("playerfire2");
  stepFrames(1);
  world.screen().setSize(1920, 1080);
  stepFrames(1);
  // Still 320, 160, 640 by 440, from 1280 x 800. Taken from the new size it would be 480, 216, 960
  // by 594.
  EXPECT_EQ(drawOf("clearPanel").rect, (Rect{0.25f * kSW, 0.2f * kSH, 0.5f * kSW, 0.55f * kSH}));
}

// ------------------------------------------------------------------ saving

TEST_F(WatcherTest, TheKeyIsWrittenOnceNotOnEveryPassAndAFailedSaveIsRetried) {
  TempDir dir;
  // The store is swapped before the level starts, so that the watcher's first write already goes
  // to the file in the temporary folder.
  world.setStore(engine::Store::open(dir / engine::Store::kFileName, world.log()));
  // A folder where the store's journal goes makes the next save fail; removing it mends that.
  const std::filesystem::path journal = dir / (std::string(engine::Store::kFileName) + "-journal");
  std::filesystem::create_directory(journal);
  start("playerfire2");
  stepFrames(1);
  // A failed save does not count as a transaction, which is what lets the next count of 1 stand
  // for the retry.
  EXPECT_EQ(world.store().transactions(), 0u);
  EXPECT_FALSE(linesStartingWith("Store: could not save").empty());

  std::filesystem::remove(journal);
  stepFrames(1);
  EXPECT_EQ(world.store().transactions(), 1u);
  stepFrames(30);
  EXPECT_EQ(world.store().transactions(), 1u) << "nothing more to write once saved";

  engine::Log log;
  // Opening the file a second time reads what reached the disk, not what the world's store holds
  // in memory.
  EXPECT_EQ(engine::Store::open(dir / engine::Store::kFileName, log)->getString("level1cleared"),
            "true");
}

// ------------------------------------------------------------------ the more-games link

TEST(MoreGamesLink, IsAnAddressOnTheStoreHostWithTheNameEncoded) {
  EXPECT_EQ(level::moreGamesUrl(*links("play.google.com", "Stagbow Games")),
            "https://play.google.com/store/apps/developer?id=Stagbow%20Games&hl=en");
  // Digits and an inner hyphen are allowed in the host. The name's reserved characters must be
  // encoded, or the & would end the id parameter and the # would start a fragment.
  EXPECT_EQ(level::moreGamesUrl(*links("store.example-1.org", "A&B=C?#/")),
            "https://store.example-1.org/store/apps/developer?id=A%26B%3DC%3F%23%2F&hl=en");
  // Only a bare host name passes: no path, query, port, user part or space, no empty label as in
  // "a..b", and no label that starts with a hyphen.
  for (const char* host :
       {"", "evil.com/x", "a..b", ".a", "a.", "-a.com", "a b", "host:80", "user@host", "a.com?x"}) {
    EXPECT_THROW(level::moreGamesUrl(*links(host, "Stagbow")), std::invalid_argument) << host;
  }
  EXPECT_THROW(level::moreGamesUrl(*links("play.google.com", "")), std::invalid_argument);
}

// The check is called directly on the component, without starting a scene. Missing settings and a
// malformed host give invalid_argument, while an absent key gives out_of_range.
TEST(MoreGamesLink, TheLastLevelWithoutWellFormedLinksIsAContentError) {
  engine::World world;
  LastLevel& last = world.createObject("ClearScreen").addComponent<LastLevel>();
  const engine::ComponentType& type = engine::componentTypeOf<LastLevel>();
  EXPECT_THROW(type.check(last), std::invalid_argument);
  last.linkSettings = links("play.google.com/evil", "Stagbow");
  EXPECT_THROW(type.check(last), std::invalid_argument);
  last.linkSettings = std::make_shared<const engine::Settings>(
      "links", std::map<std::string, std::string, std::less<>>{{"storeHost", "play.google.com"}});
  EXPECT_THROW(type.check(last), std::out_of_range);
  last.linkSettings = links("play.google.com", "Stagbow");
  EXPECT_NO_THROW(type.check(last));
}

// A bad value in a settings file is shown as a message can hold it: the file named, the value
// cut when long and its control characters escaped.
TEST(MoreGamesLink, ABadSettingsValueIsShownWithItsFileCutAndEscaped) {
  // 1 << 20 is 1048576 bytes, the size the expected message quotes after the first 80 characters.
  const std::string huge(std::size_t{1} << 20, 'x');
  const struct {
    const char* what;
    std::string file;  // assets/links.settings.json
    std::string message;
  } kCases[] = {
      {"a huge host", R"({"storeHost": ")" + huge + R"(", "developerName": "Stagbow"})",
       "assets/links.settings.json: \"storeHost\" must be a host name, not \"" +
           std::string(80, 'x') + "...\" (1048576 bytes)"},
      {"a host with control characters",
       R"({"storeHost": "a\u001b[2Jb\n", "developerName": "Stagbow"})",
       R"(assets/links.settings.json: "storeHost" must be a host name, not "a\x1b[2Jb\n")"},
      {"no developer", R"({"storeHost": "play.google.com", "developerName": ""})",
       R"(assets/links.settings.json: "developerName" must not be empty)"},
      {"no developer key", R"({"storeHost": "play.google.com"})",
       R"(assets/links.settings.json has no "developerName")"},
      {"a key with a control character", R"({"k\u0007": 1})",
       R"("k\x07" must be a string (assets/links.settings.json))"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ContentFolder content;
    content.write("build.json",
                  R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
    content.write("assets/links.settings.json", c.file);
    content.write("scenes/Start.json", R"({"objects": [{"name": "ClearScreen", "components": [
                    {"type": "LastLevel", "linkSettings": "links"}]}]})");
    // Stays empty when the load does not throw, and the search for the expected text then fails.
    std::string message;
    try {
      engine::ContentLoader::load(content.path());
    } catch (const engine::ContentError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 400);
    EXPECT_LT(message.size(), 400u);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be counted
    // as control characters.
    EXPECT_EQ(std::count_if(message.begin(), message.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }),
              0);
  }
}

}  // namespace
}  // namespace test
