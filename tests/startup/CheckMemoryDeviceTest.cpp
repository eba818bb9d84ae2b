/*
 * Drives a low-memory guard through device notices and its own button handlers, and judges the
 * outcome by whether the dialogue beneath it can be found in the world. Each test starts a
 * two-scene build list, raises low memory and runs a frame before it looks. The choice not to ask
 * again lives in a class-wide value that outlasts a world, so the fixture resets that state around
 * each test.
 */
#include "startup/CheckMemoryDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/ActionLauncher.h"
#include "engine/scene/Device.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

constexpr const char* kStorageSettings = "android.settings.INTERNAL_STORAGE_SETTINGS";

// The guard with its dialogue beneath it, as content builds it; returns the dialogue.
engine::SceneObject& buildGuard(engine::World& w, bool withLauncher = true) {
  engine::SceneObject& guard = w.createObject("LowMemoryGuard");
  engine::SceneObject& dialogue = w.createObject("LowMemoryDialogue");
  // As a child the dialogue stays with the guard when a later scene loads; start-up content that
  // places it outside this tree is refused.
  dialogue.transform().setParent(&guard.transform(), false);
  dialogue.setActive(false);
  guard.addComponent<CheckMemoryDevice>().LowMemoryDialogue = dialogue;
  if (withLauncher) {
    guard.addComponent<engine::ActionLauncher>().action = kStorageSettings;
  }
  return dialogue;
}

class CheckMemoryDeviceTest : public EngineFixture {
 protected:
  // A test that sets NeverAsk would otherwise silence the dialogue in whichever test runs next.
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  // The guard's scene at index 0, another scene at 1.
  void start(bool withLauncher = true) {
    engine::BuildList list;
    list.add("Start", [withLauncher](engine::World& w) { buildGuard(w, withLauncher); });
    list.add("Menu", [](engine::World& w) { w.createObject("Menu"); });
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(0));
    stepFrames(1);
  }
  // Valid only once start() has built the guard, since the result is dereferenced untested. It is
  // looked up anew on each call.
  CheckMemoryDevice& guard() { return *world.findComponent<CheckMemoryDevice>(true); }
  // Relies on find passing over inactive objects: a hidden dialogue still exists, and a later
  // notice can open it again.
  bool dialogueShown() { return static_cast<bool>(world.find("LowMemoryDialogue")); }
  void lowMemory() {
    world.device().raiseLowMemory();
    stepFrames(1);
  }
};

TEST_F(CheckMemoryDeviceTest, EachChoiceOfTheOpenDialogue) {
  const struct {
    const char* name;
    std::function<void()> choose;
    bool shownAfter;
  } cases[] = {
      {"cancel", [this] { guard().CancelDialogue(); }, false},
      {"never ask again", [this] { guard().NeverAskAgain(); }, false},
      {"the app gains focus",
       [this] {
         world.device().raiseFocus(true);
         stepFrames(1);
       },
       false},
      {"the app loses focus",
       [this] {
         world.device().raiseFocus(false);
         stepFrames(1);
       },
       true},
      {"storage settings", [this] { guard().OpenStorageSettings(); }, true},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second row sets NeverAsk, and without this reset the third row's notice would open
    // nothing. The scene is not rebuilt, so the last row begins with the dialogue still open from
    // the focus loss before it.
    GameState::resetToProgramStart();
    lowMemory();
    ASSERT_TRUE(dialogueShown());
    c.choose();
    EXPECT_EQ(dialogueShown(), c.shownAfter);
  }
}

TEST_F(CheckMemoryDeviceTest, TheStorageSettingsGoToTheDeviceAndTheReturnHidesTheDialogue) {
  start();
  lowMemory();
  guard().OpenStorageSettings();
  ASSERT_EQ(world.device().requestedActions().size(), 1u);
  EXPECT_EQ(world.device().requestedActions()[0], kStorageSettings);
  // This device has no such screen: one line says so and the game goes on.
  EXPECT_EQ(linesStartingWith("ActionLauncher: this device has no platform action \"" +
                              std::string(kStorageSettings) + "\"")
                .size(),
            1u);
  // Opening the settings left the dialogue up; of these two notices it is the gain of focus that
  // closes it.
  world.device().raiseFocus(false);
  world.device().raiseFocus(true);
  stepFrames(1);
  EXPECT_FALSE(dialogueShown());
}

TEST_F(CheckMemoryDeviceTest, WithoutALauncherTheStorageButtonIsLoggedAndNothingElseHappens) {
  start(false);
  lowMemory();
  // Called by name, as a bound button would be: the missing launcher shows up as a false result
  // and a logged line.
  EXPECT_FALSE(guard().invoke("OpenStorageSettings"));
  EXPECT_EQ(linesStartingWith(
                "MissingReference in CheckMemoryDevice.OpenStorageSettings on \"LowMemoryGuard\"")
                .size(),
            1u);
  EXPECT_TRUE(world.device().requestedActions().empty());
  EXPECT_TRUE(dialogueShown());
}

TEST_F(CheckMemoryDeviceTest, QuitEndsTheApp) {
  start();
  lowMemory();
  guard().QuiteApplicationNow();
  EXPECT_TRUE(world.device().quitRequested());
}

TEST_F(CheckMemoryDeviceTest, TheGuardServesLaterScenes) {
  start();
  world.loadScene(1);
  stepFrames(1);
  // Scene 1 builds no guard of its own, so a dialogue opening here must belong to the guard
  // carried over from scene 0.
  ASSERT_EQ(world.activeSceneIndex(), 1);
  lowMemory();
  EXPECT_TRUE(dialogueShown());
}

TEST_F(CheckMemoryDeviceTest, NeverAskAgainHoldsUntilTheNextProgramStart) {
  start();
  lowMemory();
  guard().NeverAskAgain();
  EXPECT_TRUE(CheckMemoryDevice::NeverAsk);
  world.loadScene(1);
  stepFrames(1);
  lowMemory();
  lowMemory();
  EXPECT_FALSE(dialogueShown());
  // Nothing of it is stored: the next program starts asking again.
  EXPECT_TRUE(world.store().entries().empty());
  GameState::resetToProgramStart();
  // A second world shares the class-wide values with the first, so it is the reset above, not the
  // new world, that lets this guard ask again.
  engine::World next;
  buildGuard(next);
  next.runFrame(kFrame);
  next.device().raiseLowMemory();
  next.runFrame(kFrame);
  EXPECT_TRUE(next.find("LowMemoryDialogue"));
}

}  // namespace
}  // namespace test
