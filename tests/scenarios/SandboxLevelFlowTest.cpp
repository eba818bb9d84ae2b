// A hunt in the Sandbox from beginning to end, headless and from a fresh store: the archer loses
// health to a striking wolf until the game is over, pauses and resumes, and hunts every animal
// until the level is cleared. Each run is steered frame by frame by the test and recorded as an
// input script, which the program then replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "combat/FireButton.h"
#include "engine/content/ContentLoader.h"
#include "engine/gui/Gui.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::Vector3;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

constexpr int kFramesPerSecond = 60;
constexpr Vector3 kAimOnFoot{0.4666f, 0.5f, 0.0f};  // where the hit test aims on foot
constexpr float kTurnSpeed = 50.0f;                 // the Sandbox archer's, degrees per second
constexpr float kTiltSpeed = 25.0f;

// GUI pixels of the HUD's buttons on the 1280 x 800 screen.
constexpr float kPauseX = 32;
constexpr float kPauseY = 120;
constexpr float kResumeX = 0.27f * 1280 + 0.15f * 800;
constexpr float kResumeY = 0.5f * 800 + 0.06f * 800;

float yawOf(Vector3 d) {
  return std::atan2(d.x, d.z) * engine::MathUtil::kRad2Deg;
}
float pitchOf(Vector3 d) {
  return std::atan2(d.y, std::hypot(d.x, d.z)) * engine::MathUtil::kRad2Deg;
}

// An axis value as the script writes it, so the replay reads back exactly what was applied.
std::string text(double v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// The Sandbox in a world of the test's own with a store in a folder, driven frame by frame;
// every input it is given is also written down as a line of an input script.
class HuntWorld {
 public:
  explicit HuntWorld(const std::filesystem::path& dataDir) : runner_(world, 1) {
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setStore(engine::Store::open(dataDir / engine::Store::kFileName, world.log()));
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    const std::optional<int> sandbox = world.buildList().indexOf("Sandbox");
    if (!sandbox || !world.start(*sandbox)) {
      throw std::runtime_error("the build list has no Sandbox");
    }
  }

  // Runs frames while `steer` (called after each) returns true, at most `limit`.
  void run(int limit, const std::function<bool()>& steer) {
    for (int i = 0; i < limit; ++i) {
      runner_.run(1);
      ++frame_;
      if (!steer()) {
        return;
      }
    }
  }
  void runFrames(int n) {
    run(n, [] { return true; });
  }

  // Inputs take effect in the next frame; the script line applies before that same frame.
  void axis(const std::string& name, float value) {
    const std::string v = text(std::clamp(value, -1.0f, 1.0f), 3);
    if (axes_[name] == v) {
      return;
    }
    axes_[name] = v;
    world.input().setAxis(name, static_cast<float>(std::stod(v)));
    line("\"axis\": \"" + name + "\", \"value\": " + v);
  }
  void key(const std::string& name, bool down) {
    world.input().setKey(name, down);
    line("\"key\": \"" + name + "\", \"down\": " + (down ? "true" : "false"));
  }
  // A tap at a point of the GUI (pixels from the top-left).
  void tap(float x, float guiY) {
    const float y = 800 - guiY;
    world.input().touchDown(0, {x, y});
    world.input().touchUp(0, {x, y});
    const std::string at = "\"id\": 0, \"x\": " + text(x, 1) + ", \"y\": " + text(y, 1);
    line("\"touch\": \"down\", " + at);
    line("\"touch\": \"up\", " + at);
  }

  // Turns the archer so that the aiming ray meets `point`; returns how far off it still is,
  // degrees across and up.
  std::pair<float, float> aimAt(Vector3 point) {
    const engine::Ray ray = engine::Camera::main(world)->viewportPointToRay(kAimOnFoot);
    const Vector3 to = point - ray.origin;
    const float across = engine::MathUtil::deltaAngle(yawOf(ray.direction), yawOf(to));
    const float up = pitchOf(to) - pitchOf(ray.direction);
    const float dt = 1.0f / kFramesPerSecond;
    axis("Mouse X", 0.5f * across / (kTurnSpeed * dt));
    axis("Mouse Y", 0.5f * up / (kTiltSpeed * dt));
    return {across, up};
  }

  int frame() const { return frame_; }
  std::string script() const { return script_; }
  bool drawn(const std::string& texture) {
    for (const engine::DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      if (c.kind == engine::DrawCommand::Kind::Texture && c.texture->name() == texture) {
        return true;
      }
    }
    return false;
  }

  engine::World world;

 private:
  void line(const std::string& body) {
    const double at = std::max(0.0, (frame_ - 0.5) / kFramesPerSecond);
    script_ += "{\"at\": " + text(at, 4) + ", " + body + "}\n";
  }

  platform::HeadlessRunner runner_;
  int frame_ = 0;
  std::map<std::string, std::string> axes_;
  std::string script_;
};

Vector3 centreOf(const engine::SceneObject& animal) {
  return animal.transform().transformPoint(animal.getComponent<engine::CapsuleCollider>()->center);
}

bool killed(const engine::Ref<engine::SceneObject>& animal) {
  return !animal || animal->getComponent<engine::CapsuleCollider>()->height == 0;
}

class SandboxLevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  // Runs the program on the recorded script from a fresh store; returns its standard output.
  std::string replay(const std::string& script, int frames, std::optional<int> dumpFrame) {
    GameState::resetToProgramStart();
    const auto scriptFile = files / "script.jsonl";
    std::ofstream(scriptFile, std::ios::binary | std::ios::trunc) << script;
    std::vector<std::string> args = {"--headless",
                                     "--content",
                                     kContent.string(),
                                     "--scene",
                                     "Sandbox",
                                     "--frames",
                                     std::to_string(frames),
                                     "--data-dir",
                                     replayData.path().string(),
                                     "--script",
                                     scriptFile.string()};
    if (dumpFrame) {
      args.push_back("--dump-gui");
      args.push_back(std::to_string(*dumpFrame));
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runProgram(args, out, err), 0) << err.str();
    summary = err.str();
    return out.str();
  }
  std::string storedInReplay(const std::string& key) {
    std::ostringstream out;
    std::ostringstream err;
    runProgram({"store", "get", key, "--data-dir", replayData.path().string()}, out, err);
    return out.str();
  }

  TempDir data;
  TempDir replayData;
  TempDir files;
  std::string summary;
};

// ------------------------------------------------------------------ (a) game over

TEST_F(SandboxLevelFlowTest, StandingStillNextToTheWolfHealthFallsUntilTheGameIsOver) {
  HuntWorld sandbox(data.path());
  const engine::Ref<engine::SceneObject> wolf = sandbox.world.find("Wolf");
  engine::Transform& player = sandbox.world.find("Player")->transform();
  ASSERT_TRUE(wolf);
  sandbox.runFrames(30);  // on the ground first: the archer turns only while grounded
  // Walk up to the wolf and stop a few metres short of it.
  sandbox.run(40 * kFramesPerSecond, [&] {
    const Vector3 to = wolf->transform().position() - player.position();
    sandbox.aimAt(wolf->transform().position());
    const bool near = std::hypot(to.x, to.z) < 6.0f;
    sandbox.axis("Vertical", near ? 0.0f : 1.0f);
    return !near;
  });
  sandbox.axis("Vertical", 0);
  sandbox.axis("Mouse X", 0);
  sandbox.axis("Mouse Y", 0);
  const int stopped = sandbox.frame();
  ASSERT_LT(std::hypot(wolf->transform().position().x - player.position().x,
                       wolf->transform().position().z - player.position().z),
            14.0f)
      << "never came near the wolf";

  float lowest = GamePlayState::playerHealth;
  sandbox.run(60 * kFramesPerSecond, [&] {
    EXPECT_LE(GamePlayState::playerHealth, lowest) << "health only falls";
    lowest = GamePlayState::playerHealth;
    return GamePlayState::playerHealth > 0;
  });
  ASSERT_LE(GamePlayState::playerHealth, 0.0f) << "the wolf never finished the archer";
  EXPECT_GT(sandbox.frame(), stopped);
  sandbox.runFrames(2);
  EXPECT_EQ(sandbox.world.time().timeScale(), 0.0f);
  EXPECT_TRUE(sandbox.drawn("gameOverPanel"));
  EXPECT_FALSE(sandbox.drawn("hudPauseButton"));

  // The program, given the same inputs, ends the same way and shows it in its draw list.
  const int frames = sandbox.frame();
  const std::string out = replay(sandbox.script(), frames, frames);
  const std::size_t dump = out.find("GUI draw list of frame " + std::to_string(frames));
  ASSERT_NE(dump, std::string::npos);
  EXPECT_NE(out.find("texture \"gameOverPanel\"", dump), std::string::npos);
  EXPECT_NE(out.find("texture \"hudRestartButton\"", dump), std::string::npos);
  EXPECT_NE(out.find("texture \"hudMenuButton\"", dump), std::string::npos);
}

// ------------------------------------------------------------------ (b) a cleared level

TEST_F(SandboxLevelFlowTest, HuntingEveryAnimalClearsTheLevelFourSecondsAfterTheLastKill) {
  HuntWorld sandbox(data.path());
  const FireButton& fire = *sandbox.world.find("Player")->getComponent<FireButton>();
  sandbox.runFrames(30);

  // Pause and resume first: the dialog opens, and time runs on under it.
  sandbox.tap(kPauseX, kPauseY);
  sandbox.runFrames(1);
  EXPECT_TRUE(GamePlayState::isPause);
  sandbox.runFrames(30);
  EXPECT_TRUE(sandbox.drawn("pausePanel"));
  sandbox.tap(kResumeX, kResumeY);
  sandbox.runFrames(1);
  EXPECT_FALSE(GamePlayState::isPause);
  EXPECT_FALSE(sandbox.drawn("pausePanel"));

  std::vector<engine::Ref<engine::SceneObject>> quarry;
  for (engine::Transform* t : sandbox.world.find("Animals")->transform().children()) {
    quarry.emplace_back(&t->object());
  }
  ASSERT_EQ(quarry.size(), 4u);
  std::size_t next = 0;
  int shotAt = -1000;
  int lastKill = -1;
  int kills = 0;
  sandbox.run(150 * kFramesPerSecond, [&] {
    if (fire.counter > kills) {
      kills = fire.counter;
      lastKill = sandbox.frame();
    }
    while (next < quarry.size() && killed(quarry[next])) {
      ++next;
    }
    if (sandbox.frame() == shotAt + 1) {
      sandbox.key("LeftControl", false);
    }
    if (next == quarry.size()) {
      return false;
    }
    const auto [across, up] = sandbox.aimAt(centreOf(*quarry[next]));
    // One shot at a time: its hit test comes 3 s after the press, still aimed at the animal.
    if (std::abs(across) < 0.3f && std::abs(up) < 0.5f &&
        sandbox.frame() > shotAt + 3 * kFramesPerSecond + 20) {
      sandbox.key("LeftControl", true);
      shotAt = sandbox.frame();
    }
    return true;
  });
  ASSERT_EQ(next, quarry.size()) << "still hunting animal " << next;
  EXPECT_EQ(kills, 4);
  sandbox.axis("Mouse X", 0);
  sandbox.axis("Mouse Y", 0);
  EXPECT_EQ(GamePlayState::playerHealth, 1000.0f);

  // The last animal is removed 4 s after its kill; the clear screen shows from then on.
  const engine::Store& store = sandbox.world.store();
  const int clearAt = lastKill + 4 * kFramesPerSecond;
  sandbox.run(clearAt - 10 - sandbox.frame(), [] { return true; });
  EXPECT_FALSE(sandbox.drawn("levelClearPanel"));
  EXPECT_FALSE(store.hasKey("level1cleared"));
  const std::uint64_t writesBefore = store.transactions();
  sandbox.runFrames(20);
  EXPECT_TRUE(sandbox.drawn("levelClearPanel"));
  EXPECT_EQ(store.getString("level1cleared"), "true");
  sandbox.runFrames(3 * kFramesPerSecond);
  EXPECT_EQ(store.transactions(), writesBefore + 1) << "written once, not once per GUI pass";
  EXPECT_TRUE(sandbox.drawn("levelClearPanel"));

  const std::string recorded = sandbox.script();
  if (const char* demo = std::getenv("STAGBOW_RECORD_DEMO")) {
    std::ofstream(demo, std::ios::binary | std::ios::trunc) << recorded;
  }

  // The program, given the same inputs from a fresh store, clears the level and stores it.
  const std::string out = replay(recorded, sandbox.frame(), std::nullopt);
  EXPECT_NE(out.find("level 1 comleted"), std::string::npos);
  EXPECT_NE(summary.find("stored level1cleared = \"true\""), std::string::npos) << summary;
  EXPECT_EQ(storedInReplay("level1cleared"), "\"true\" (string)\n");
}

// scripts/play runs this script for 28 s. It is recorded from the hunt above; when the Sandbox
// changes, record it again with
//   STAGBOW_RECORD_DEMO=$PWD/content/scripts/demo.jsonl
//   build/ci/stagbow_tests --gtest_filter='*HuntingEveryAnimal*'
// (the variable set for that run).
TEST_F(SandboxLevelFlowTest, TheDemoScriptEndsInAClearedLevel) {
  std::ifstream in(kContent / "scripts" / "demo.jsonl", std::ios::binary);
  std::stringstream script;
  script << in.rdbuf();
  const std::string out = replay(script.str(), 28 * kFramesPerSecond, std::nullopt);
  EXPECT_NE(out.find("level 1 comleted"), std::string::npos);
  EXPECT_NE(summary.find("stored level1cleared = \"true\""), std::string::npos) << summary;
}

}  // namespace
}  // namespace test
