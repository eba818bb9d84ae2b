/*
 * Steps a world frame by frame and compares the lines its behaviours log with the sequence
 * expected of them. Recorder components write their callbacks under the name they were given,
 * while small classes defined here act from inside a callback: one stores a value when the focus
 * changes, another adds a system during a GUI pass. Touches and device notices are raised between
 * frames, and the tests look at what has arrived once the next frame has run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/store/Store.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using test::EngineFixture;
using test::Recorder;

namespace {

class LifecycleTest : public EngineFixture {};

// Stores what it hears of the focus, as a game saving its state on the way out would.
class FocusNote : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<FocusNote>& t) { t.name("FocusNote"); }
  void onFocus(bool focused) override {
    world().store().setString("focus", focused ? "gained" : "lost");
  }
};

// Registration runs as this constant is initialised; the focus test asserts that it succeeded
// before it uses the type.
const bool kFocusNoteRegistered = engine::registerComponent<FocusNote>();

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrderEachFrame) {
  engine::BuildList build;
  build.add("Only", [](engine::World& w) {
    w.createObject("a").addComponent<Recorder>("a");
    w.createObject("b").addComponent<Recorder>("b");
  });
  world.setBuildList(std::move(build));
  ASSERT_TRUE(world.start(0));
  stepFrames(2);

  const std::vector<std::string> expected = {
      // loading: every on-load hook before anything becomes live
      "a onLoad", "b onLoad",
      // frame 1
      "a setUp", "b setUp", "a step", "b step", "a afterStep", "b afterStep", "a gui layout",
      "b gui layout", "a gui repaint", "b gui repaint",
      // frame 2: no second set-up
      "a step", "b step", "a afterStep", "b afterStep", "a gui layout", "b gui layout",
      "a gui repaint", "b gui repaint"};
  EXPECT_EQ(logLines(), expected);
}

TEST_F(LifecycleTest, PointerEventsGetOneGuiPassEachBetweenLayoutAndRepaint) {
  spawn("a").addComponent<Recorder>("a");
  stepFrames(1);
  // Drops the lines of loading, set-up and the first frame, so that what follows belongs to a
  // single frame.
  world.log().clear();
  world.input().touchDown(0, {10, 10});
  // Both touches wait for the same frame: two events between layout and repaint make four passes,
  // in the order they were raised.
  world.input().touchUp(0, {10, 10});
  stepFrames(1);
  EXPECT_EQ(
      linesStartingWith("a gui"),
      (std::vector<std::string>{"a gui layout", "a gui press", "a gui release", "a gui repaint"}));
}

// A system that joins the world on its first use, as audio does.
class LateSystem : public engine::EngineSystem {
 public:
  explicit LateSystem(engine::Log& log) : log_(log) {}
  void guiPasses(engine::World& /*world*/) override { log_.write("late system gui"); }

 private:
  engine::Log& log_;
};

// Adds the late system from its first GUI pass, while the world is walking its systems.
class LateSystemUser : public engine::Behaviour {
 public:
  void guiPass() override {
    // A frame has at least a layout and a repaint pass, so this runs several times; the null test
    // keeps a second system from being added.
    if (world().system<LateSystem>() == nullptr) {
      world().addSystem(std::make_unique<LateSystem>(world().log()));
    }
  }
};

TEST_F(LifecycleTest, ASystemFirstUsedDuringTheFrameJoinsItSafely) {
  spawn("user").addComponent<LateSystemUser>();
  stepFrames(2);
  EXPECT_EQ(world.log().count("late system gui"), 2u) << "it runs in the frame it joined";
}

TEST_F(LifecycleTest, BehaviourEnabledLaterGetsItsSetUpThen) {
  auto& r = spawn("late").addComponent<Recorder>("late");
  r.setEnabled(false);
  stepFrames(3);
  // Neither line may appear while the behaviour is disabled, however many frames pass: set-up is
  // put off together with the steps.
  EXPECT_FALSE(world.log().contains("late setUp"));
  EXPECT_FALSE(world.log().contains("late step"));

  r.setEnabled(true);
  stepFrames(1);
  EXPECT_EQ(world.log().count("late setUp"), 1u);
  EXPECT_EQ(world.log().count("late step"), 1u);
  stepFrames(1);
  // A further frame steps the behaviour again but must not repeat its set-up.
  EXPECT_EQ(world.log().count("late setUp"), 1u);
}

TEST_F(LifecycleTest, InactiveObjectLoadsWhenFirstActivated) {
  engine::SceneObject& parent = spawn("parent");
  parent.setActive(false);
  spawn("child", &parent).addComponent<Recorder>("child");
  stepFrames(2);
  // The child is active itself, but its inactive parent holds back even the load hook.
  EXPECT_TRUE(logLines().empty());

  parent.setActive(true);
  // No frame has run since the parent was activated, so the load hook must have run inside
  // setActive; set-up still waits for the frame.
  EXPECT_EQ(logLines(), std::vector<std::string>{"child onLoad"});
  stepFrames(1);
  EXPECT_EQ(world.log().count("child setUp"), 1u);
  EXPECT_EQ(world.log().count("child step"), 1u);

  // A second activation does not load again.
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(world.log().count("child onLoad"), 1u);
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledBehavioursAreNotStepped) {
  auto& r = spawn("a").addComponent<Recorder>("a");
  stepFrames(1);
  world.log().clear();
  r.object().setActive(false);
  stepFrames(1);
  r.object().setActive(true);
  r.setEnabled(false);
  stepFrames(1);
  // One frame ran with the object inactive and one with the behaviour disabled. The switches
  // themselves must write nothing either, as this behaviour has already loaded and been set up.
  EXPECT_TRUE(logLines().empty());
}

TEST_F(LifecycleTest, FocusChangesReachLiveBehavioursAtTheNextFrame) {
  spawn("a").addComponent<Recorder>("a");
  auto& off = spawn("off").addComponent<Recorder>("off");
  off.object().setActive(false);
  stepFrames(1);
  world.device().raiseFocus(false);
  world.device().raiseFocus(true);
  // Raising the focus change only queues it; the behaviour hears of it during the next frame.
  EXPECT_FALSE(world.log().contains("a focus lost"));
  stepFrames(1);
  // The loss and the gain cancel out, yet both are delivered in order rather than merged into the
  // final state.
  EXPECT_EQ(linesStartingWith("a focus"),
            (std::vector<std::string>{"a focus lost", "a focus gained"}));
  EXPECT_TRUE(linesStartingWith("off focus").empty());
  EXPECT_TRUE(world.device().hasFocus());
}

// The system may kill a game in the background without a word: a focus loss saves what is
// stored so far, what the behaviours stored on hearing of it included; a focus gain saves
// nothing.
TEST_F(LifecycleTest, AFocusLossSavesTheStoreOnceTheBehavioursHeardOfIt) {
  ASSERT_TRUE(kFocusNoteRegistered);
  test::TempDir dir;
  engine::Log storeLog;
  world.setStore(engine::Store::open(dir / engine::Store::kFileName, storeLog));
  spawn("note").addComponent<FocusNote>();
  stepFrames(1);
  // Opens a second store on the same file, so the answer is what has reached the disk and not what
  // the world's store holds in memory.
  const auto savedValue = [&](const std::string& key) {
    engine::Log readerLog;
    return engine::Store::open(dir / engine::Store::kFileName, readerLog)->getString(key);
  };
  struct Step {
    bool focused;
    const char* player;  // stored before the change
    const char* savedPlayer;
    const char* savedFocus;
  };
  // The third step shows the difference between memory and disk: the player is set to 1 and the
  // focus to gained, but the file still reads 2 and lost. The loss in the fourth step then writes
  // 1.
  for (const Step& step : {Step{true, "1", "", ""}, Step{false, "2", "2", "lost"},
                           Step{true, "1", "2", "lost"}, Step{false, "1", "1", "lost"}}) {
    world.store().setString("Player", step.player);
    world.device().raiseFocus(step.focused);
    stepFrames(1);
    EXPECT_EQ(savedValue("Player"), step.savedPlayer) << (step.focused ? "gained" : "lost");
    EXPECT_EQ(savedValue("focus"), step.savedFocus) << (step.focused ? "gained" : "lost");
  }
  world.setStore(std::make_unique<engine::Store>());  // closed while its folder and log are here
}

TEST_F(LifecycleTest, LowMemoryNoticeReachesSubscribersWhileTheyLive) {
  auto& r = spawn("guard").addComponent<Recorder>("guard");
  int heard = 0;
  world.device().subscribeLowMemory(r, [&] { ++heard; });
  world.device().raiseLowMemory();
  stepFrames(1);
  EXPECT_EQ(heard, 1);
  // The subscription was made in the name of this component and must end with it, so the second
  // notice leaves the count at 1. The reference r must not be used from here on.
  world.destroyNow(r.object());
  world.device().raiseLowMemory();
  stepFrames(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(LifecycleTest, NamedOperationsRunThroughTheTypeList) {
  auto& r = spawn("a").addComponent<Recorder>("a");
  EXPECT_TRUE(r.invoke("ping"));
  EXPECT_TRUE(r.invoke("named", std::string("x")));
  EXPECT_FALSE(r.invoke("missing"));
  EXPECT_FALSE(r.invoke("ping", 3));  // wrong argument kind
  // The full list shows that the two refused calls ran nothing. No frame was stepped, so set-up
  // and step lines are absent too.
  EXPECT_EQ(linesStartingWith("a "), (std::vector<std::string>{"a onLoad", "a ping", "a named x"}));
  EXPECT_TRUE(world.log().contains("Recorder has no operation missing()"));
  EXPECT_TRUE(world.log().contains("Recorder has no operation ping(int)"));
}

}  // namespace
