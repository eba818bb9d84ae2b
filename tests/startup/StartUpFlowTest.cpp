// The start scene's splash and internet gate, online and offline, the focus re-checks in every
// scene, and the start scene loaded again.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ActionLauncher.h"
#include "engine/scene/Device.h"
#include "engine/scene/World.h"
#include "startup/CheckMemoryDevice.h"
#include "startup/OpenInternetCanvas.h"
#include "startup/SplashScreenScene.h"
#include "startup/StartSceneListener.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

using engine::NetworkReachability;

// Stands in for the ad object's behaviours: counts its set-ups and the start-scene notices.
class AdObjectProbe : public engine::Behaviour, public StartSceneListener {
 public:
  void setUp() override { ++setUps; }
  void startSceneLoadedAgain() override { ++notices; }
  static inline int setUps = 0;
  static inline int notices = 0;
};

constexpr int kStart = 0;
constexpr int kMenu = 1;
constexpr int kLevel = 2;

class StartUpFlowTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameState::resetToProgramStart();
    AdObjectProbe::setUps = 0;
    AdObjectProbe::notices = 0;
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  // Index 0 the start scene as content builds it (splash, gate with its canvas, an inactive ad
  // object, the guard with its dialogue and launcher), 1 the menu, 2 a level.
  void launch(bool online) {
    setOnline(online);
    engine::BuildList list;
    list.add("Start", [](engine::World& w) { buildStart(w); });
    list.add("Menu", [this](engine::World& w) {
      ++menuLoads;
      w.createObject("Menu");
    });
    list.add("Level", [](engine::World& w) { w.createObject("Level"); });
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(kStart));
  }
  static void buildStart(engine::World& w) {
    w.createObject("SplashScreen").addComponent<SplashScreenScene>();
    engine::SceneObject& gate = w.createObject("InternetGate");
    engine::SceneObject& canvas = w.createObject("InternetCheckCanvas");
    canvas.transform().setParent(&gate.transform(), false);
    canvas.setActive(false);
    engine::SceneObject& ad = w.createObject("AdCallScriptHolder");
    ad.setActive(false);
    ad.addComponent<AdObjectProbe>();
    auto& g = gate.addComponent<OpenInternetCanvas>();
    g.InternetCheckCanvas = canvas;
    g.AddCallHolder = ad;
    engine::SceneObject& guard = w.createObject("LowMemoryGuard");
    engine::SceneObject& dialogue = w.createObject("LowMemoryDialogue");
    dialogue.transform().setParent(&guard.transform(), false);
    dialogue.setActive(false);
    guard.addComponent<CheckMemoryDevice>().LowMemoryDialogue = dialogue;
    guard.addComponent<engine::ActionLauncher>().action = "storage";
  }

  void setOnline(bool online) {
    world.device().setReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable);
  }
  // The player leaves the app and comes back.
  void returnToApp() {
    world.device().raiseFocus(false);
    world.device().raiseFocus(true);
    stepFrames(1);
  }
  bool canvasShown() { return static_cast<bool>(world.find("InternetCheckCanvas")); }
  bool adObjectActive() { return static_cast<bool>(world.find("AdCallScriptHolder")); }
  template <class T>
  int alive() {
    return static_cast<int>(world.findComponents<T>(true).size());
  }

  int menuLoads = 0;
};

struct LaunchCase {
  const char* name;
  bool online;
  bool canvas;
  bool adObject;
  int sceneAfterThreeSeconds;
};

class LaunchTest : public StartUpFlowTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, TheStartSceneMovesOnThreeSecondsAfterLaunchOnlyWhenOnline) {
  const LaunchCase& c = GetParam();
  launch(c.online);
  stepFrames(1);
  EXPECT_EQ(canvasShown(), c.canvas);
  EXPECT_EQ(adObjectActive(), c.adObject);
  EXPECT_EQ(AdObjectProbe::setUps, c.adObject ? 1 : 0);
  stepSeconds(2.9);
  EXPECT_EQ(world.activeSceneIndex(), kStart);
  stepSeconds(0.2);
  EXPECT_EQ(world.activeSceneIndex(), c.sceneAfterThreeSeconds);
  stepSeconds(5);
  EXPECT_EQ(world.activeSceneIndex(), c.sceneAfterThreeSeconds);
  // The splash and the gate both move on, in the same scene: one load, not two.
  EXPECT_EQ(menuLoads, c.sceneAfterThreeSeconds == kMenu ? 1 : 0);
  // The gate, its canvas and the ad object outlive the start scene.
  EXPECT_EQ(alive<OpenInternetCanvas>(), 1);
  EXPECT_EQ(alive<AdObjectProbe>(), 1);
}

INSTANTIATE_TEST_SUITE_P(StartUpFlow, LaunchTest,
                         ::testing::Values(LaunchCase{"online", true, false, true, kMenu},
                                           LaunchCase{"offline", false, true, false, kStart}),
                         [](const ::testing::TestParamInfo<LaunchCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(StartUpFlowTest, OfflineAtLaunchTheFirstReturnOnlineMovesOnThreeSecondsLater) {
  launch(false);
  stepSeconds(2);
  returnToApp();  // still offline: nothing changes
  EXPECT_TRUE(canvasShown());
  EXPECT_FALSE(adObjectActive());
  setOnline(true);
  stepSeconds(10);  // no timer retries: only a return to the app checks again
  EXPECT_TRUE(canvasShown());
  EXPECT_EQ(world.activeSceneIndex(), kStart);

  returnToApp();
  EXPECT_FALSE(canvasShown());
  EXPECT_TRUE(adObjectActive());
  stepFrames(1);
  EXPECT_EQ(AdObjectProbe::setUps, 1);  // the ad object starts its libraries only now
  stepSeconds(2.9);
  EXPECT_EQ(world.activeSceneIndex(), kStart);
  stepSeconds(0.2);
  EXPECT_EQ(world.activeSceneIndex(), kMenu);
}

TEST_F(StartUpFlowTest, LosingFocusChecksNothing) {
  launch(true);
  stepFrames(1);
  setOnline(false);
  world.device().raiseFocus(false);
  stepFrames(1);
  EXPECT_FALSE(canvasShown());
  EXPECT_TRUE(adObjectActive());
}

TEST_F(StartUpFlowTest, TwoReturnsOnlineInTheStartSceneLoadTheMenuTwice) {
  launch(false);
  stepSeconds(1);
  setOnline(true);
  returnToApp();  // move-on due near 4 s
  stepSeconds(1);
  returnToApp();  // and another near 5 s, not cancelling the first
  stepSeconds(2);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(world.activeSceneIndex(), kMenu);
  stepSeconds(1.1);
  // The gate's timers outlive the start scene: the second one loads the menu again.
  EXPECT_EQ(menuLoads, 2);
  EXPECT_EQ(world.activeSceneIndex(), kMenu);
  stepSeconds(5);
  EXPECT_EQ(menuLoads, 2);
}

TEST_F(StartUpFlowTest, ReturningToTheAppAfterTheStartSceneShowsTheConnectionButStaysInTheScene) {
  const struct {
    int scene;
    bool online;
  } cases[] = {{kMenu, true}, {kMenu, false}, {kLevel, false}, {kLevel, true}};
  launch(true);
  stepSeconds(3.1);
  ASSERT_EQ(world.activeSceneIndex(), kMenu);
  for (const auto& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + (c.online ? " online" : " offline"));
    if (world.activeSceneIndex() != c.scene) {
      world.loadScene(c.scene);
      stepFrames(1);
    }
    setOnline(c.online);
    returnToApp();
    EXPECT_EQ(canvasShown(), !c.online);
    EXPECT_EQ(adObjectActive(), c.online);
    stepSeconds(4);
    EXPECT_EQ(world.activeSceneIndex(), c.scene);
  }
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(StartUpFlowTest, AButtonBoundToTheMoveOnLeavesOnlyTheStartSceneWithoutTestingTheNetwork) {
  launch(false);
  stepFrames(1);
  engine::Behaviour& gate = *world.findComponent<OpenInternetCanvas>(true);
  ASSERT_TRUE(gate.invoke("LoadNextSceneButton"));
  stepSeconds(3.1);
  EXPECT_EQ(world.activeSceneIndex(), kMenu);
  ASSERT_TRUE(gate.invoke("LoadNextSceneButton"));
  stepSeconds(4);
  EXPECT_EQ(menuLoads, 1);
}

// Home from the menu loads the start scene again.
struct ReturnCase {
  const char* name;
  bool onlineAtReturn;
};

class StartSceneAgainTest : public StartUpFlowTest,
                            public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(StartSceneAgainTest, KeepsOneGateAdObjectAndGuardAndMovesOnAgain) {
  const ReturnCase& c = GetParam();
  launch(true);
  stepSeconds(3.1);
  ASSERT_EQ(world.activeSceneIndex(), kMenu);
  setOnline(c.onlineAtReturn);
  world.loadScene(kStart);
  stepFrames(2);
  ASSERT_EQ(world.activeSceneIndex(), kStart);
  EXPECT_EQ(alive<OpenInternetCanvas>(), 1);
  EXPECT_EQ(alive<AdObjectProbe>(), 1);
  EXPECT_EQ(alive<CheckMemoryDevice>(), 1);
  EXPECT_EQ(AdObjectProbe::setUps, 1);  // the newcomer's ad object never became live
  EXPECT_EQ(canvasShown(), !c.onlineAtReturn);
  EXPECT_EQ(adObjectActive(), c.onlineAtReturn);
  // The kept ad object hears of the start scene once it is active there (its first banner).
  EXPECT_EQ(AdObjectProbe::notices, c.onlineAtReturn ? 1 : 0);
  // The new splash moves on by itself, as on the first load.
  EXPECT_EQ(world.findComponent<SplashScreenScene>()->isScheduled("LoadNextScene"),
            c.onlineAtReturn);

  // One guard: one notice opens one dialogue.
  world.device().raiseLowMemory();
  stepFrames(1);
  int dialogues = 0;
  for (const auto& o : world.objects()) {
    dialogues += o->alive() && o->name() == "LowMemoryDialogue" && o->activeInHierarchy() ? 1 : 0;
  }
  EXPECT_EQ(dialogues, 1);

  if (!c.onlineAtReturn) {
    stepSeconds(4);
    EXPECT_EQ(world.activeSceneIndex(), kStart);
    setOnline(true);
    returnToApp();
    EXPECT_EQ(AdObjectProbe::notices, 1);
  }
  stepSeconds(3.1);
  EXPECT_EQ(world.activeSceneIndex(), kMenu);
  EXPECT_EQ(menuLoads, 2);
  EXPECT_EQ(AdObjectProbe::notices, 1);
}

INSTANTIATE_TEST_SUITE_P(StartUpFlow, StartSceneAgainTest,
                         ::testing::Values(ReturnCase{"online", true},
                                           ReturnCase{"offline", false}),
                         [](const ::testing::TestParamInfo<ReturnCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(StartUpFlowTest, AnAdObjectFirstActivatedOutsideTheStartSceneIsNotToldOfItLater) {
  launch(true);
  stepSeconds(3.1);
  setOnline(false);
  world.loadScene(kStart);  // offline: the notice waits for the ad object
  stepFrames(1);
  world.loadScene(kMenu);
  stepFrames(1);
  setOnline(true);
  returnToApp();  // activated in the menu: no first banner there
  world.loadScene(kStart);
  stepFrames(1);
  EXPECT_EQ(AdObjectProbe::notices, 1);  // only for the last start scene
}

}  // namespace
}  // namespace test
