/*
 * Checks that scene loads are requested at one moment and carried out later, at the end of a
 * frame, and that background loads can be held back until allowed. The fixture registers two
 * scenes, starts the first and runs one frame. The tests then request loads and compare the active
 * scene, the references to old objects and the order of lines that the recorders wrote to the log.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using engine::Ref;
using engine::SceneObject;
using test::EngineFixture;
using test::Recorder;

namespace {

// Requests a scene load from its step, then goes on with the rest of the step.
class Loader : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Loader>& t) {
    t.name("Loader").operation("later", &Loader::later);
  }
  void step() override {
    if (load >= 0) {
      // The field is reset to -1 in the same expression that reads it, so one assignment leads to
      // one request.
      world().loadScene(std::exchange(load, -1));
      world().log().write("after the request");
    }
  }
  void later() { world().log().write("later ran"); }
  // A scene index to request at the next step; a negative value means none.
  int load = -1;
};

class SceneLoadTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Scenes are numbered in the order they are added: \"Start\" is 0 and \"Menu\" is 1.
    engine::BuildList build;
    build.add("Start", [](engine::World& w) {
      w.createObject("gate").addComponent<Loader>();
      w.createObject("splash").addComponent<Recorder>("splash");
      w.createObject("kept").addComponent<Recorder>("kept");
    });
    build.add("Menu",
              [](engine::World& w) { w.createObject("menu").addComponent<Recorder>("menu"); });
    world.setBuildList(std::move(build));
    ASSERT_TRUE(world.start(0));
    stepFrames(1);
  }
  Loader& gate() { return *world.find("gate")->getComponent<Loader>(); }
};

TEST_F(SceneLoadTest, ALoadRequestedMidPassTakesEffectAtTheEndOfTheFrame) {
  Ref<SceneObject> kept = world.find("kept");
  world.keepAcrossLoads(*kept);
  Ref<SceneObject> splash = world.find("splash");
  // Due in 5 s, so it is still pending when the scene is replaced; the 6 s run further down goes
  // past that time.
  gate().schedule("later", 5);
  gate().load = 1;
  // The kept object was already set up in the fixture's first frame. Clearing the log here means
  // that a later \"kept setUp\" line could only come from a second setup.
  world.log().clear();
  stepFrames(1);

  // The rest of the frame ran in the old scene: the splash still stepped after the request.
  const std::vector<std::string>& lines = logLines();
  auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
  ASSERT_NE(at("after the request"), lines.end());
  EXPECT_LT(at("after the request"), at("splash step"));
  EXPECT_LT(at("splash gui repaint"), at("menu onLoad"));

  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_FALSE(splash);
  EXPECT_FALSE(world.find("gate"));
  EXPECT_TRUE(kept);
  EXPECT_TRUE(world.find("menu"));

  stepSeconds(6);  // the gate's callback went with its scene
  EXPECT_FALSE(world.log().contains("later ran"));
  EXPECT_EQ(world.log().count("kept setUp"), 0u);  // set up once, in the first scene
  EXPECT_EQ(world.log().count("menu setUp"), 1u);
}

TEST_F(SceneLoadTest, TheLastRequestOfTheFrameWins) {
  world.loadScene(1);
  world.loadScene("Start");
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_TRUE(world.find("gate"));
}

TEST_F(SceneLoadTest, UnknownScenesAreLoggedAndTheCurrentSceneStays) {
  EXPECT_FALSE(world.loadScene(7));
  // A name that looks like a path gets the same answer as any other unknown name: false and a log
  // line.
  EXPECT_FALSE(world.loadScene("../../etc/passwd"));
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_TRUE(world.log().contains("Scene 7 is not in the build list"));
  EXPECT_TRUE(world.log().contains("Scene \"../../etc/passwd\" is not in the build list"));
}

TEST_F(SceneLoadTest, BackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
  auto load = world.loadSceneInBackground("Menu");
  // Activation is held back before any frame runs, so the load cannot replace the scene in the ten
  // frames below.
  load->setAllowSceneActivation(false);
  stepFrames(10);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.activeSceneIndex(), 0);

  load->setAllowSceneActivation(true);
  stepFrames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.activeSceneIndex(), 1);
}

TEST_F(SceneLoadTest, OfTwoBackgroundLoadsAllowedTogetherTheFirstStartedWins) {
  auto first = world.loadSceneInBackground("Menu");
  first->setAllowSceneActivation(false);
  stepFrames(1);
  // This load targets scene 0, the one already active, so the index tells which load won: 1 for
  // the first, 0 for the second.
  auto second = world.loadSceneInBackground(0);
  second->setAllowSceneActivation(false);
  stepFrames(5);
  first->setAllowSceneActivation(true);
  second->setAllowSceneActivation(true);
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_TRUE(first->isDone());
  EXPECT_FLOAT_EQ(first->progress(), 1.0f);
  EXPECT_TRUE(second->isDone()) << "overtaken, it ends with the scene that started it";
  // Being done does not imply full progress: an overtaken load ends while still at 0.9.
  EXPECT_FLOAT_EQ(second->progress(), 0.9f);
  stepFrames(3);
  EXPECT_EQ(world.activeSceneIndex(), 1) << "and never replaces the scene later";
}

TEST_F(SceneLoadTest, ReloadingTheActiveSceneMakesFreshObjects) {
  Ref<SceneObject> before = world.find("splash");
  world.loadScene(world.activeSceneIndex());
  stepFrames(1);
  EXPECT_FALSE(before);
  EXPECT_TRUE(world.find("splash"));
  // The log is not cleared in this test, so the count covers the fixture's own load and the
  // reload.
  EXPECT_EQ(world.log().count("splash onLoad"), 2u);
}

}  // namespace
