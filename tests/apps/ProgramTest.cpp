#include "apps/stagbow/Program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "support/ContentFolder.h"
#include "support/TempDir.h"

using test::ContentFolder;
using test::TempDir;

namespace {

// Logs what a scripted run feeds it, with random draws, so two runs can be compared.
class ScriptProbe : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<ScriptProbe>& t) {
    t.name("ScriptProbe").operation("tick", &ScriptProbe::tick);
  }
  void setUp() override { scheduleRepeating("tick", 0.25f, 0.25f); }
  void step() override {
    engine::Input& in = world().input();
    for (const engine::Touch& t : in.touches()) {
      if (t.phase == engine::TouchPhase::Began) {
        world().log().write("touch " + std::to_string(t.fingerId) + " at " + t.position.toString());
      }
    }
    if (in.keyDown("LeftControl")) {
      world().log().write("LeftControl down");
    }
  }
  void tick() {
    world().log().write("tick v=" + std::to_string(world().input().axis("Vertical")) +
                        " r=" + std::to_string(world().random().range(0, 1000)) + " online=" +
                        std::to_string(world().device().reachability() !=
                                       engine::NetworkReachability::NotReachable) +
                        " screen=" + std::to_string(world().screen().width()));
    world().store().setInt("ticks", world().store().getInt("ticks") + 1);
  }
  void onFocus(bool focused) override { world().log().write(focused ? "focus" : "no focus"); }
};

const bool kRegistered = engine::registerComponent<ScriptProbe>();

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    content.write("build.json", R"({"scenes": [
      {"index": 0, "name": "Start", "file": "scenes/Start.json"},
      {"index": 1, "name": "Other", "file": "scenes/Other.json"}]})");
    content.write("scenes/Start.json",
                  R"({"objects": [{"name": "Probe", "components": [{"type": "ScriptProbe"}]}]})");
    content.write("scenes/Other.json", R"({"objects": []})");
  }

  int run(std::vector<std::string> args, const platform::WindowOpener* opener = nullptr) {
    out.str("");
    err.str("");
    if (args.front() != "store") {
      args.insert(args.end(), {"--content", content.path().string()});
    }
    args.insert(args.end(), {"--data-dir", data.path().string()});
    return runProgram(args, out, err, opener);
  }
  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ContentFolder content;
  TempDir data;
  TempDir files;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ProgramTest, AScriptedRunLogsTheSameBytesTwice) {
  std::ofstream(files / "script.jsonl") << R"({"at": 0, "axis": "Vertical", "value": 1}
{"at": 0.5, "touch": "down", "id": 0, "x": 1100, "y": 700}
{"at": 0.6, "touch": "up", "id": 0, "x": 1100, "y": 700}

{"at": 1, "key": "LeftControl", "down": true}
{"at": 1.2, "focus": false}
{"at": 1.3, "focus": true}
{"at": 1.4, "online": false}
{"at": 1.5, "screen": [1920, 1080]}
)";
  const auto script = (files / "script.jsonl").string();
  ASSERT_EQ(run({"--headless", "--seconds", "2", "--seed", "9", "--script", script, "--log",
                 (files / "a.log").string()}),
            0)
      << err.str();
  const std::string firstOut = out.str();
  ASSERT_EQ(run({"--headless", "--seconds", "2", "--seed", "9", "--script", script, "--log",
                 (files / "b.log").string()}),
            0);
  const std::string a = read(files / "a.log");
  EXPECT_EQ(a, read(files / "b.log"));
  EXPECT_EQ(a, firstOut);  // the file holds the log lines exactly, nothing added
  EXPECT_NE(a.find("touch 0 at (1100.0, 700.0)\n"), std::string::npos) << a;
  const std::size_t key = a.find("LeftControl down\n");
  const std::size_t lost = a.find("no focus\n");
  const std::size_t gained = a.find("\nfocus\n");
  EXPECT_LT(key, lost);
  EXPECT_LT(lost, gained);
  EXPECT_NE(gained, std::string::npos) << a;
  EXPECT_NE(a.find("tick v=1.000000"), std::string::npos);
  EXPECT_NE(a.find("online=0 screen=1920"), std::string::npos);
  EXPECT_NE(a.find("online=1 screen=1280"), std::string::npos);
  EXPECT_NE(err.str().find("ran 120 frames"), std::string::npos) << err.str();

  // Another seed draws other numbers.
  ASSERT_EQ(run({"--headless", "--seconds", "2", "--seed", "10", "--script", script, "--log",
                 (files / "c.log").string()}),
            0);
  EXPECT_NE(read(files / "c.log"), a);
}

TEST_F(ProgramTest, TheStoreKeepsWhatARunWroteAndTheStoreCommandShowsIt) {
  ASSERT_EQ(run({"--headless", "--frames", "90"}), 0);  // five ticks, 0.25 s apart
  ASSERT_EQ(run({"store", "get", "ticks"}), 0);
  EXPECT_EQ(out.str(), "5 (int)\n");
  ASSERT_EQ(run({"store", "set", "level1cleared", "true"}), 0);
  ASSERT_EQ(run({"store", "set", "coins", "2.5", "--float"}), 0);
  ASSERT_EQ(run({"store", "list"}), 0);
  EXPECT_EQ(out.str(),
            "coins = 2.500000 (float)\nlevel1cleared = \"true\" (string)\nticks = 5 (int)\n");
  EXPECT_EQ(run({"store", "get", "missing"}), 1);
  EXPECT_EQ(run({"store", "set", "n", "x1", "--int"}), 2);
}

TEST_F(ProgramTest, StartsInTheNamedOrNumberedScene) {
  ASSERT_EQ(run({"--headless", "--frames", "1", "--scene", "Other"}), 0);
  EXPECT_NE(err.str().find("scene 1 \"Other\""), std::string::npos) << err.str();
  ASSERT_EQ(run({"--headless", "--frames", "1", "--scene", "1"}), 0);
  EXPECT_NE(err.str().find("scene 1 \"Other\""), std::string::npos) << err.str();
}

struct BadRun {
  const char* what;
  std::vector<std::string> args;
  const char* scriptText;  // written to the script file when set
  const char* message;
};

TEST_F(ProgramTest, BadFlagsScriptsAndContentExitWithStatusTwo) {
  const BadRun kCases[] = {
      {"unknown flag", {"--fly"}, nullptr, "unknown flag \"--fly\""},
      {"bad frame count", {"--frames", "ten"}, nullptr, "--frames takes a whole number"},
      {"both frames and seconds",
       {"--frames", "1", "--seconds", "1"},
       nullptr,
       "give --frames or --seconds, once"},
      {"unknown scene", {"--scene", "Nowhere"}, nullptr, "no scene \"Nowhere\""},
      {"scene index outside the list", {"--scene", "7"}, nullptr, "no scene \"7\""},
      {"script line not JSON",
       {},
       "{\"at\": 0, \"axis\": \"Vertical\", \"value\": 1}\n{oops\n",
       "script.jsonl:2: not a JSON object"},
      {"script axis unknown",
       {},
       "{\"at\": 0, \"axis\": \"Jump\", \"value\": 1}\n",
       "script.jsonl:1: \"axis\" must be one of"},
      {"script without time",
       {},
       "{\"key\": \"Space\", \"down\": true}\n",
       "script.jsonl:1: needs \"at\""},
      {"script with two actions",
       {},
       "{\"at\": 1, \"focus\": true, \"online\": true}\n",
       "script.jsonl:1: needs exactly one of"},
      {"script touch without id",
       {},
       "{\"at\": 1, \"touch\": \"down\", \"x\": 1, \"y\": 2}\n",
       "script.jsonl:1: needs \"id\""},
      {"script bad screen",
       {},
       "{\"at\": 1, \"screen\": [0, 10]}\n",
       "script.jsonl:1: \"screen\" must be [width, height]"},
      {"script screen too large",
       {},
       "{\"at\": 1, \"screen\": [99999999999, 10]}\n",
       "script.jsonl:1: \"screen\" must be [width, height]"},
      {"script number beyond a double",
       {},
       "{\"at\": 1e400, \"focus\": true}\n",
       "script.jsonl:1: not a JSON object"},
      {"window size not WxH", {"--window", "big"}, nullptr, "--window takes WIDTHxHEIGHT"},
      {"window too small", {"--window", "10x10"}, nullptr, "--window takes WIDTHxHEIGHT"},
      {"screenshot while headless",
       {"--screenshot", "a.png"},
       nullptr,
       "--screenshot needs a window, not --headless"},
      {"script touch id out of range",
       {},
       "{\"at\": 1, \"touch\": \"down\", \"id\": 99999999999, \"x\": 1, \"y\": 2}\n",
       "script.jsonl:1: \"id\" must be a whole number from 0 to 1000"},
  };
  for (const BadRun& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    if (std::string(c.what) == "both frames and seconds" ||
        std::string(c.what) == "bad frame count") {
      args = {"--headless"};
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.scriptText != nullptr) {
      std::ofstream(files / "script.jsonl") << c.scriptText;
      args.insert(args.end(), {"--script", (files / "script.jsonl").string()});
    }
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }

  content.write("scenes/Other.json",
                R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  EXPECT_EQ(run({"--headless", "--frames", "1"}), 2);
  EXPECT_NE(err.str().find("scenes/Other.json: /X: Nope: unknown component type"),
            std::string::npos)
      << err.str();
}

}  // namespace

namespace {

TEST_F(ProgramTest, DumpGuiPrintsTheDrawListOfThatFrame) {
  content.write("scenes/Start.json", R"({"objects": [{"name": "TextInternetDetail",
    "components": [{"type": "Text", "text": "No Internet Connection", "rect": [10, 20, 300, 40]}]}]})");
  ASSERT_EQ(run({"--headless", "--frames", "3", "--dump-gui", "2"}), 0) << err.str();
  const std::string printed = out.str();
  EXPECT_EQ(printed.rfind("GUI draw list of frame 2:\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("No Internet Connection"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("GUI draw list of frame 3"), std::string::npos);
}

}  // namespace

namespace {

// Stands in for the desktop window: runs the frames at the fixed step and notes what it was
// asked.
class FakeWindow : public platform::GameWindow {
 public:
  explicit FakeWindow(std::vector<std::string>& notes) : notes_(notes) {}
  void attach(engine::World& world) override {
    notes_.push_back("attach, " + std::to_string(world.objects().size()) + " objects");
    world.screen().setSize(800, 600);
  }
  void setScript(platform::InputScript) override { notes_.push_back("script"); }
  void setAfterFrame(std::function<void(std::int64_t)>) override {}
  std::int64_t run(engine::World& world, std::optional<std::int64_t> frames,
                   const std::atomic<bool>*, bool& ok) override {
    notes_.push_back("run " + std::to_string(frames.value_or(-1)) + " frames");
    for (std::int64_t i = 0; i < frames.value_or(1); ++i) {
      world.runFrame(kStep);
    }
    ok = true;
    return frames.value_or(1);
  }

 private:
  std::vector<std::string>& notes_;
};

TEST_F(ProgramTest, AGameRunGoesThroughTheWindowWhenOneOpens) {
  std::vector<std::string> notes;
  platform::WindowOptions asked;
  const platform::WindowOpener opener = [&](const platform::WindowOptions& o, std::ostream&) {
    asked = o;
    return std::make_unique<FakeWindow>(notes);
  };
  std::ofstream(files / "script.jsonl") << "{\"at\": 0, \"axis\": \"Vertical\", \"value\": 1}\n";
  ASSERT_EQ(run({"--frames", "30", "--window", "800x600", "--fixed-step", "--script",
                 (files / "script.jsonl").string(), "--screenshot", (files / "a.png").string()},
                &opener),
            0)
      << err.str();
  EXPECT_EQ(asked.width, 800);
  EXPECT_EQ(asked.height, 600);
  EXPECT_TRUE(asked.fixedStep);
  EXPECT_FALSE(asked.fullscreen);
  EXPECT_EQ(asked.screenshotFile, (files / "a.png").string());
  // Attached before the scene is built, so the window's systems are there from the start.
  EXPECT_EQ(notes, (std::vector<std::string>{"attach, 0 objects", "script", "run 30 frames"}));
  EXPECT_NE(out.str().find("screen=800"), std::string::npos) << out.str();
  EXPECT_EQ(err.str().find("headless"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, WithoutADisplayTheRunIsHeadlessButAScreenshotCannotBeTaken) {
  int opened = 0;
  const platform::WindowOpener none = [&](const platform::WindowOptions&, std::ostream& e) {
    ++opened;
    e << "stagbow: no display; running headless\n";
    return std::unique_ptr<platform::GameWindow>();
  };
  ASSERT_EQ(run({"--frames", "3"}, &none), 0);
  EXPECT_NE(err.str().find("no display; running headless\nstagbow: ran 3 frames"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(run({"--frames", "3", "--screenshot", (files / "a.png").string()}, &none), 2);
  EXPECT_NE(err.str().find("--screenshot needs a window"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(files / "a.png"));
  // --headless never asks for a window.
  ASSERT_EQ(run({"--headless", "--frames", "1"}, &none), 0);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(run({"--frames", "0", "--screenshot", "x.png"}, &none), 2);
  EXPECT_NE(err.str().find("give --frames N (N >= 1)"), std::string::npos) << err.str();
}

}  // namespace
