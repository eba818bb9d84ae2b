/*
 * Drives runProgram in process with argument lists and checks its exit status, what it wrote on
 * the two streams, and the files it left behind. The fixture writes a small content folder whose
 * start scene holds a probe component; the probe logs input, device state and random draws and
 * counts its ticks in the store, so a run leaves traces that can be compared. Runs in one test
 * share a data folder, so a later store command sees what an earlier run saved. Window runs get a
 * fake window through the opener argument, and full-disk cases run in a forked child so that their
 * limits do not reach the test process. In the tables, status 1 means a key that is not set, 2 a
 * refused flag, script, file or content, and 3 a failed read or write.
 */
#include "apps/stagbow/Program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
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
  // The type name has to match the one in Start.json, and the operation name is the string that
  // scheduleRepeating is given in setUp; a mismatch in either would leave the run without ticks.
  static void describe(engine::ComponentTypeBuilder<ScriptProbe>& t) {
    t.name("ScriptProbe").operation("tick", &ScriptProbe::tick);
  }
  // The first tick comes at 0.25 s, not at once. With 60 frames a second and the first frame at
  // time 0 that is frame 16, a number the tests of failing output rely on.
  void setUp() override { scheduleRepeating("tick", 0.25f, 0.25f); }
  void step() override {
    engine::Input& in = world().input();
    for (const engine::Touch& t : in.touches()) {
      // Only the start of a touch is logged, so the "up" line in a script adds nothing to the log.
      if (t.phase == engine::TouchPhase::Began) {
        world().log().write("touch " + std::to_string(t.fingerId) + " at " + t.position.toString());
      }
    }
    if (in.keyDown("LeftControl")) {
      world().log().write("LeftControl down");
    }
  }
  // Puts axis, random draw, network state and screen width on one line, so a single search can
  // show that several script actions were in force at the same tick. std::to_string gives the axis
  // six decimals, which is why the tests look for "v=1.000000".
  void tick() {
    world().log().write("tick v=" + std::to_string(world().input().axis("Vertical")) +
                        " r=" + std::to_string(world().random().range(0, 1000)) + " online=" +
                        std::to_string(world().device().reachability() !=
                                       engine::NetworkReachability::NotReachable) +
                        " screen=" + std::to_string(world().screen().width()));
    // Reads the count back and adds one, so it goes on from the value an earlier run saved in the
    // same data folder: five ticks, then five more, make 10.
    world().store().setInt("ticks", world().store().getInt("ticks") + 1);
  }
  void onFocus(bool focused) override { world().log().write(focused ? "focus" : "no focus"); }
};

// Runs during static initialisation, so that the scene files can name the component by the time a
// test loads them. SetUp asserts the result.
const bool kRegistered = engine::registerComponent<ScriptProbe>();

class ProgramTest : public ::testing::Test {
 protected:
  // Writes the two-scene content. It does not touch the data folder, so a test may call it again
  // in the middle to restore the content while keeping the store.
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    content.write("build.json", R"({"scenes": [
      {"index": 0, "name": "Start", "file": "scenes/Start.json"},
      {"index": 1, "name": "Other", "file": "scenes/Other.json"}]})");
    content.write("scenes/Start.json",
                  R"({"objects": [{"name": "Probe", "components": [{"type": "ScriptProbe"}]}]})");
    content.write("scenes/Other.json", R"({"objects": []})");
  }

  // Runs the program on the fixture's folders and returns its exit status. Both streams are
  // emptied first, so out and err hold the text of the latest run alone; copy them before running
  // again if they are needed. The list must not be empty, since its first element is inspected.
  int run(std::vector<std::string> args, const platform::WindowOpener* opener = nullptr) {
    out.str("");
    err.str("");
    // The store command works on the data folder alone, so it is not given a content folder.
    if (args.front() != "store") {
      args.insert(args.end(), {"--content", content.path().string()});
    }
    // The folders go after the caller's arguments. A test that passes --content or --data-dir
    // itself therefore gives the flag twice, which one row of the refused flags depends on.
    args.insert(args.end(), {"--data-dir", data.path().string()});
    return runProgram(args, out, err, opener);
  }
  // Reads in binary so that logs are compared byte for byte. A file that cannot be opened reads as
  // empty text, so two missing files would compare equal; check the contents as well.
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
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the run opens it. The empty line in the middle of the script is deliberate: it has
  // to be accepted and skipped.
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
  // Saved now because the next call to run empties out.
  const std::string firstOut = out.str();
  ASSERT_EQ(run({"--headless", "--seconds", "2", "--seed", "9", "--script", script, "--log",
                 (files / "b.log").string()}),
            0);
  const std::string a = read(files / "a.log");
  EXPECT_EQ(a, read(files / "b.log"));
  EXPECT_EQ(a, firstOut);  // the file holds the log lines exactly, nothing added
  // The script's pixel coordinates reach the behaviour unchanged, as the log line shows.
  EXPECT_NE(a.find("touch 0 at (1100.0, 700.0)\n"), std::string::npos) << a;
  const std::size_t key = a.find("LeftControl down\n");
  const std::size_t lost = a.find("no focus\n");
  // The leading line break keeps this search from matching the end of "no focus".
  const std::size_t gained = a.find("\nfocus\n");
  EXPECT_LT(key, lost);
  EXPECT_LT(lost, gained);
  // find gives npos, the largest size_t, when nothing matches. With key < lost < gained already
  // checked, a gained that is not npos proves that all three lines were found.
  EXPECT_NE(gained, std::string::npos) << a;
  EXPECT_NE(a.find("tick v=1.000000"), std::string::npos);
  // The network goes at 1.4 s and the screen changes at 1.5 s, so a tick from 1.5 s on can show
  // both; the line below it comes from the ticks up to 1.25 s, before either change.
  EXPECT_NE(a.find("online=0 screen=1920"), std::string::npos);
  EXPECT_NE(a.find("online=1 screen=1280"), std::string::npos);
  // Two seconds at 60 frames a second make 120 frames. The summary goes to standard error, which
  // keeps standard output equal to the log file.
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
  // Without --int or --float a value is stored as a string, even one that looks like a boolean;
  // the list below shows it in quotes.
  ASSERT_EQ(run({"store", "set", "level1cleared", "true"}), 0);
  ASSERT_EQ(run({"store", "set", "coins", "2.5", "--float"}), 0);
  ASSERT_EQ(run({"store", "list"}), 0);
  // The list is ordered by key, not by time of writing: ticks was stored first and is printed
  // last.
  EXPECT_EQ(out.str(),
            "coins = 2.500000 (float)\nlevel1cleared = \"true\" (string)\nticks = 5 (int)\n");
  // A key that is not set gives 1, which a caller can tell from the 2 given for a value that does
  // not parse.
  EXPECT_EQ(run({"store", "get", "missing"}), 1);
  EXPECT_EQ(run({"store", "set", "n", "x1", "--int"}), 2);
}

// The flag takes a scene's name or its index in build.json; "Other" and "1" have to lead to the
// same scene, reported by both index and name.
TEST_F(ProgramTest, StartsInTheNamedOrNumberedScene) {
  ASSERT_EQ(run({"--headless", "--frames", "1", "--scene", "Other"}), 0);
  EXPECT_NE(err.str().find("scene 1 \"Other\""), std::string::npos) << err.str();
  ASSERT_EQ(run({"--headless", "--frames", "1", "--scene", "1"}), 0);
  EXPECT_NE(err.str().find("scene 1 \"Other\""), std::string::npos) << err.str();
}

// One refused run: the flags are added to a short headless run, and message is a part of the error
// text, not the whole of it.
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
      {"quality neither high nor low",
       {"--quality", "ultra"},
       nullptr,
       "--quality takes high or low, not \"ultra\""},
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
    // These two rows bring their own --frames. Added to the base list it would appear twice and
    // could be refused for that instead of the fault under test. The rows are picked by their
    // text, so renaming one means changing it here too.
    if (std::string(c.what) == "both frames and seconds" ||
        std::string(c.what) == "bad frame count") {
      args = {"--headless"};
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.scriptText != nullptr) {
      // Opening the stream truncates the file, so nothing of an earlier row's script remains. Rows
      // without a text do not pass --script and ignore what is left there.
      std::ofstream(files / "script.jsonl") << c.scriptText;
      args.insert(args.end(), {"--script", (files / "script.jsonl").string()});
    }
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }

  // The run starts in Start, not in Other, and still has to fail: a scene in the build list is
  // checked before it is ever entered. The message gives the file, the object's path and the
  // component type.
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
  // Replaces the probe's scene with a single text, so no tick lines get onto standard output ahead
  // of the draw list.
  content.write("scenes/Start.json", R"({"objects": [{"name": "TextInternetDetail",
    "components": [{"type": "Text", "text": "No Internet Connection", "rect": [10, 20, 300, 40]}]}]})");
  ASSERT_EQ(run({"--headless", "--frames", "3", "--dump-gui", "2"}), 0) << err.str();
  const std::string printed = out.str();
  // rfind with position 0 can match at the very beginning only, so this checks that the output
  // starts with the heading.
  EXPECT_EQ(printed.rfind("GUI draw list of frame 2:\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("No Internet Connection"), std::string::npos) << printed;
  // Three frames run but one is asked for, so the dump must stop after frame 2.
  EXPECT_EQ(printed.find("GUI draw list of frame 3"), std::string::npos);
}

}  // namespace

namespace {

// Stands in for the desktop window: runs the frames at the fixed step and notes what it was
// asked.
class FakeWindow : public platform::GameWindow {
 public:
  // Keeps a reference to the caller's list, because the program owns and destroys the window; the
  // list has to outlive the run, and the test reads it afterwards.
  explicit FakeWindow(std::vector<std::string>& notes) : notes_(notes) {}
  // Notes how many objects the world holds at this moment, which shows whether the scene was built
  // before or after attaching. The size is fixed at 800x600 whatever the options ask, and the
  // probe's "screen=" text picks it up.
  void attach(engine::World& world) override {
    notes_.push_back("attach, " + std::to_string(world.objects().size()) + " objects");
    world.screen().setSize(800, 600);
  }
  void setScript(platform::InputScript) override { notes_.push_back("script"); }
  // The callback is dropped, so nothing the program wants done after a frame happens under this
  // window.
  void setAfterFrame(std::function<void(std::int64_t)>) override {}
  // Steps the world as a real window would, but without waiting or drawing. A run without a frame
  // count is noted as -1 and lasts one frame, so a test cannot hang on it. The stop flag is
  // ignored and success is always reported.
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
  // Copies the options out, since the reference is the program's own, and returns a window, which
  // means that a display was found.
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
  // The fake window draws nothing, so what is checked is that the path is handed on, not that a
  // picture appears.
  EXPECT_EQ(asked.screenshotFile, (files / "a.png").string());
  EXPECT_EQ(asked.quality, engine::RenderQuality::High);
  // Attached before the scene is built, so the window's systems are there from the start.
  EXPECT_EQ(notes, (std::vector<std::string>{"attach, 0 objects", "script", "run 30 frames"}));
  // The 30 frames cover half a second, enough for the tick at 0.25 s, which reports the width that
  // attach set.
  EXPECT_NE(out.str().find("screen=800"), std::string::npos) << out.str();
  EXPECT_EQ(err.str().find("headless"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, TheWindowDrawsAtTheQualityAskedForHighWithoutOne) {
  const struct {
    std::vector<std::string> flags;
    engine::RenderQuality quality;
  } kCases[] = {
      {{}, engine::RenderQuality::High},
      {{"--quality", "high"}, engine::RenderQuality::High},
      {{"--quality", "low"}, engine::RenderQuality::Low},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> notes;
    // Starts out empty, so a run that never called the opener fails the comparison instead of
    // matching a default quality by chance.
    std::optional<engine::RenderQuality> asked;
    const platform::WindowOpener opener = [&](const platform::WindowOptions& o, std::ostream&) {
      asked = o.quality;
      return std::make_unique<FakeWindow>(notes);
    };
    std::vector<std::string> args{"--frames", "1"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    ASSERT_EQ(run(args, &opener), 0) << err.str();
    EXPECT_EQ(asked, c.quality) << (c.flags.empty() ? "no flag" : c.flags[1]);
  }
}

TEST_F(ProgramTest, WithoutADisplayTheRunIsHeadlessButAScreenshotCannotBeTaken) {
  int opened = 0;
  // A null window is how an opener says there is no display. The program then goes on headless,
  // and the opener itself has explained why on the stream it was given.
  const platform::WindowOpener none = [&](const platform::WindowOptions&, std::ostream& e) {
    ++opened;
    e << "stagbow: no display; running headless\n";
    return std::unique_ptr<platform::GameWindow>();
  };
  ASSERT_EQ(run({"--frames", "3"}, &none), 0);
  EXPECT_NE(err.str().find("no display; running headless\nstagbow: ran 3 frames"),
            std::string::npos)
      << err.str();
  // A plain run may fall back to headless, but a screenshot cannot be made without a window, so
  // the same missing display is an error here and no file is left.
  EXPECT_EQ(run({"--frames", "3", "--screenshot", (files / "a.png").string()}, &none), 2);
  EXPECT_NE(err.str().find("--screenshot needs a window"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(files / "a.png"));
  // --headless never asks for a window.
  ASSERT_EQ(run({"--headless", "--frames", "1"}, &none), 0);
  // Counts the first two runs; the headless one did not add to it. The check has to stay before
  // the next run, which passes the opener again.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(run({"--frames", "0", "--screenshot", "x.png"}, &none), 2);
  EXPECT_NE(err.str().find("give --frames N (N >= 1)"), std::string::npos) << err.str();
}

// The window opens on the program's own thread while the content is read on another (a suite
// of its own, run under the thread sanitizer too); what the window says still comes after what
// the content says, and not at all when the run ends before a window was needed.
class ProgramStartTest : public ProgramTest {};

TEST_F(ProgramStartTest, TheWindowOpensWhileTheContentIsReadAndSpeaksAfterIt) {
  const struct {
    const char* what;
    // A false value makes the opener leave the offered function uncalled; the run must then still
    // read its content and end with status 0.
    bool alongside;         // whether the window lets the content be read alongside
    const char* buildJson;  // null: the fixture's
    std::vector<std::string> flags;
    int status;
    const char* said;  // in err, before any line of the window's
  } kCases[] = {
      {"a run", true, nullptr, {}, 0, nullptr},
      {"a run with a window that reads nothing alongside", false, nullptr, {}, 0, nullptr},
      {"unreadable content", true, "{", {}, 2, "build.json"},
      {"no such scene", true, nullptr, {"--scene", "Nowhere"}, 2, "Nowhere"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.buildJson) {
      content.write("build.json", c.buildJson);
    }
    std::vector<std::string> notes;
    std::thread::id openedOn;
    bool offered = false;
    // Notes the calling thread and whether the function was offered, and calls it before the
    // window is returned, so that content can be read while the window is still being opened.
    const platform::WindowOpener opener = [&](const platform::WindowOptions& o, std::ostream& e) {
      openedOn = std::this_thread::get_id();
      offered = static_cast<bool>(o.alongside);
      if (c.alongside && o.alongside) {
        o.alongside();
      }
      // Written while the content may still be being read. The program has to hold this line back
      // until the content has had its say, and drop it when the run fails first.
      e << "stagbow: the window's line\n";
      return std::make_unique<FakeWindow>(notes);
    };
    std::vector<std::string> args{"--frames", "1"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    EXPECT_EQ(run(args, &opener), c.status) << err.str();
    // The opener has to run on the thread that called the program, even though the content is read
    // on another.
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    EXPECT_TRUE(offered);
    const std::size_t windowLine = err.str().find("the window's line");
    if (c.status == 0) {
      EXPECT_NE(windowLine, std::string::npos) << err.str();
      EXPECT_LT(windowLine, err.str().find("ran 1 frames")) << err.str();
    } else {
      // A run that ends on bad content or an unknown scene gives its own reason and nothing from
      // the window, although the opener has already written its line.
      EXPECT_EQ(windowLine, std::string::npos) << err.str();
      EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }
    // Needed because one row replaces build.json with a broken text, which would make the
    // following row fail for the wrong reason.
    SetUp();  // the fixture's content again
  }
}

}  // namespace

namespace {

struct RefusedRun {
  std::string what;
  std::vector<std::string> args;  // the content and data folders are added after them
  std::string message;
};

TEST_F(ProgramTest, FlagsThatWouldSilentlyMeanSomethingElseAreRefused) {
  const std::string store = (data / engine::Store::kFileName).string();
  const std::string script = (files / "script.jsonl").string();
  const std::string buildList = (content.path() / "build.json").string();
  const std::string inContent = (content.path() / "new.log").string();
  const std::string picture = (files / "a.png").string();
  const std::string scriptText = "{\"at\": 0, \"axis\": \"Vertical\", \"value\": 1}\n";
  // The script is valid, so the rows that point a log or screenshot at it can be refused for the
  // overwrite alone.
  std::ofstream(script) << scriptText;
  // Creates a real store with a known value, so the end of the test can show that no refused run
  // damaged it.
  ASSERT_EQ(run({"store", "set", "bestScore", "10", "--int"}), 0) << err.str();

  const std::vector<std::string> run1 = {"--headless", "--frames", "1"};
  // Adds flags to a one-frame headless run. The screenshot rows are written out in full instead,
  // because --screenshot together with --headless is refused with a different message.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = run1;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // The numbers sit just outside what is taken: 18446744073709551616 is 2^64, one more than a
  // 64-bit seed can hold. Forms that common parsing functions accept, such as "+5", " 5", "0x1p3"
  // and "inf", are refused too, as is "01" for a scene index.
  const std::vector<RefusedRun> kCases = {
      {"a flag given twice", with({"--seed", "1", "--seed", "2"}), "--seed is given twice"},
      {"a switch given twice", with({"--offline", "--offline"}), "--offline is given twice"},
      {"a folder given twice", with({"--content", "elsewhere"}), "--content is given twice"},
      {"--int and --float", {"store", "set", "k", "1", "--int", "--float"}, "--int or --float"},
      {"an empty content folder", {"--content", "", "--headless"}, "--content needs a value, not"},
      {"an empty data folder", {"--data-dir", "", "--headless"}, "--data-dir needs a value, not"},
      {"an empty data folder for store", {"store", "list", "--data-dir", ""}, "--data-dir needs"},
      {"an empty log", with({"--log", ""}), "--log needs a value, not an empty text"},
      {"an empty script", with({"--script", ""}), "--script needs a value, not an empty text"},
      {"an empty scene", with({"--scene", ""}), "--scene needs a value, not an empty text"},
      {"an empty screenshot", {"--frames", "1", "--screenshot", ""}, "--screenshot needs a value"},
      {"frames with a plus", {"--headless", "--frames", "+5"}, "--frames takes a whole number"},
      {"frames after a space", {"--headless", "--frames", " 5"}, "--frames takes a whole number"},
      {"frames with an exponent", {"--headless", "--frames", "1e3"}, "--frames takes a whole"},
      {"infinite seconds", {"--headless", "--seconds", "inf"}, "--seconds takes a number"},
      {"seconds not a number", {"--headless", "--seconds", "nan"}, "--seconds takes a number"},
      {"hexadecimal seconds", {"--headless", "--seconds", "0x1p3"}, "--seconds takes a number"},
      {"seconds beyond the limit", {"--headless", "--seconds", "1e10"}, "--seconds takes a"},
      {"a negative seed", with({"--seed", "-1"}), "--seed takes a whole number"},
      {"a seed beyond 64 bits", with({"--seed", "18446744073709551616"}), "--seed takes a whole"},
      {"a window size with a plus", with({"--window", "+800x600"}), "--window takes WIDTHxHEIGHT"},
      {"a window size with a leading zero", with({"--window", "800x0600"}), "--window takes"},
      {"a GUI frame with a fraction", with({"--dump-gui", "1.0"}), "--dump-gui takes a whole"},
      {"a scene index with a leading zero", with({"--scene", "01"}), "no scene \"01\""},
      {"a log over the store", with({"--log", store}), "would overwrite the store"},
      {"a log over the script", with({"--script", script, "--log", script}),
       "overwrite the script"},
      {"a log over a content file", with({"--log", buildList}), "would overwrite a content file"},
      {"a log into the content folder", with({"--log", inContent}), "overwrite a content file"},
      {"a screenshot over the store",
       {"--frames", "1", "--screenshot", store},
       "--screenshot \"" + store + "\" would overwrite the store"},
      {"a screenshot over the script",
       {"--frames", "1", "--script", script, "--screenshot", script},
       "would overwrite the script"},
      {"a log over the screenshot",
       {"--frames", "1", "--screenshot", picture, "--log", picture},
       "would overwrite the screenshot"},
  };
  for (const RefusedRun& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  // What the refused runs would have overwritten is untouched.
  EXPECT_EQ(read(script), scriptText);
  // Refusing has to come before the log is opened; otherwise an empty new.log would already be in
  // the content folder.
  EXPECT_FALSE(std::filesystem::exists(inContent));
  EXPECT_NE(read(buildList).find("\"scenes\""), std::string::npos);
  ASSERT_EQ(run({"store", "get", "bestScore"}), 0) << err.str();
  EXPECT_EQ(out.str(), "10 (int)\n");
}

struct StoreCommand {
  std::vector<std::string> args;  // the data folder is added unless the row gives one
  int status;
  std::string said;  // on standard output for status 0, else on standard error
};

TEST_F(ProgramTest, StoreCommandsTakeOneNumberSyntaxAndSayWhatTheyDid) {
  // The rows run in order on one store, so each get reads what a set above it saved. 2147483648 is
  // one more than the largest int and is refused, while -2147483648 is the smallest and is kept;
  // 1e39 is a valid double but exceeds the float range of about 3.4e38.
  const std::vector<StoreCommand> kCases = {
      {{"store", "set", "f", "nan", "--float"}, 2, "\"nan\" is not a finite number"},
      {{"store", "set", "f", "inf", "--float"}, 2, "\"inf\" is not a finite number"},
      {{"store", "set", "f", "0x1p3", "--float"}, 2, "\"0x1p3\" is not a finite number"},
      {{"store", "set", "f", "1e39", "--float"}, 2, "within the float range"},
      {{"store", "set", "f", "-2.5e3", "--float"}, 0, ""},
      {{"store", "get", "f"}, 0, "-2500.000000 (float)\n"},
      {{"store", "set", "n", " 5", "--int"}, 2, "\" 5\" is not a whole number"},
      {{"store", "set", "n", "+5", "--int"}, 2, "\"+5\" is not a whole number"},
      {{"store", "set", "n", "5.0", "--int"}, 2, "\"5.0\" is not a whole number"},
      {{"store", "set", "n", "2147483648", "--int"}, 2, "from -2147483648 to 2147483647"},
      {{"store", "set", "n", "-2147483648", "--int"}, 0, ""},
      {{"store", "get", "n"}, 0, "-2147483648 (int)\n"},
      {{"store", "set", "a\nb", "v"}, 2, "without control characters"},
      {{"store", "get", "a\tb"}, 2, "without control characters"},
      {{"store", "set", "", "v"}, 2, "without control characters"},
      {{"store", "set", "s", "two\nlines \"quoted\""}, 0, ""},
      {{"store", "list"}, 0, "s = \"two\\nlines \\\"quoted\\\"\" (string)\n"},
      {{"store", "get", "missing"}, 1, "missing is not set"},
      {{"store", "set", "k", "v", "--data-dir", "/dev/null"}, 3, "nothing was saved"},
      {{"store", "list", "--data-dir", "/dev/null"}, 3, "nothing was read"},
  };
  for (const StoreCommand& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    // The rows call runProgram directly because the fixture's run would add a second --data-dir to
    // those that name /dev/null, where no store can be opened.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
      args.insert(args.end(), {"--data-dir", data.path().string()});
    }
    out.str("");
    err.str("");
    EXPECT_EQ(runProgram(args, out, err), c.status) << err.str();
    const std::string said = c.status == 0 ? out.str() : err.str();
    // An empty expected text is found in any output, so the successful set rows are checked by
    // their status alone.
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  // The failed commands must not have caused the good store to be set aside under this name.
  EXPECT_FALSE(
      std::filesystem::exists(data / (std::string(engine::Store::kFileName) + ".corrupt-1")));
}

TEST_F(ProgramTest, AStoreFileKeyThatCouldNotBeTypedIsListedQuoted) {
  {
    // The inner block closes the store before the command opens the same file. The log is declared
    // first so that it is destroyed after the store that was opened with it.
    engine::Log log;
    auto store = engine::Store::open(data / engine::Store::kFileName, log);
    // Written through the store itself, because the set command refuses a key with control
    // characters.
    store->setString("line\nbreak", "x");
    store->setInt("bestScore", 3);
  }
  ASSERT_EQ(run({"store", "list"}), 0);
  // The odd key is quoted and escaped so that it stays on one line, while an ordinary key is
  // printed bare.
  EXPECT_EQ(out.str(), "bestScore = 3 (int)\n\"line\\nbreak\" = \"x\" (string)\n");
}

struct BadScript {
  std::string what;
  std::string text;
  std::string message;
};

TEST_F(ProgramTest, ScriptsWithOutsizedOrBrokenValuesExitWithStatusTwoNamingTheLine) {
  const std::string kFirst = "{\"at\": 0, \"axis\": \"Vertical\", \"value\": 1}\n";
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were cut down to an int, so
  // it has to be refused before any narrowing. The NUL row gives its length because a plain
  // literal would end at the NUL: 24 characters of JSON, the NUL, "junk" and the line break make
  // 30.
  const std::vector<BadScript> kCases = {
      {"an axis value beyond a float", "{\"at\": 0, \"axis\": \"Mouse X\", \"value\": 1e300}\n",
       ":2: \"value\" must be a finite number within the float range"},
      {"a touch far off the screen",
       "{\"at\": 0, \"touch\": \"down\", \"id\": 0, \"x\": 1e300, \"y\": 5}\n",
       ":2: \"x\" must be pixels from -100000 to 100000"},
      {"a touch beyond a float",
       "{\"at\": 0, \"touch\": \"move\", \"id\": 0, \"x\": 5, \"y\": -1e39}\n",
       ":2: \"y\" must be pixels"},
      {"a NUL byte", std::string("{\"at\": 0, \"focus\": true}\0junk\n", 30),
       ":2: holds a NUL byte"},
      {"a touch id that wraps",
       "{\"at\": 0, \"touch\": \"up\", \"id\": 18446744073709551615, \"x\": 1, \"y\": 1}\n",
       ":2: \"id\" must be a whole number from 0 to 1000"},
      {"a screen size that wraps", "{\"at\": 0, \"screen\": [18446744073709551615, 10]}\n",
       ":2: \"screen\" must be [width, height]"},
      {"an ad error code that wraps",
       "{\"at\": 0, \"ads\": {\"errorCode\": 18446744073709551615}}\n",
       ":2: \"ads\": \"errorCode\" must be a whole number"},
      {"an ad latency beyond a day", "{\"at\": 0, \"ads\": {\"latency\": 1e300}}\n",
       ":2: \"ads\": \"latency\" must be seconds from 0 to 86400"},
      {"a negative ad countdown", "{\"at\": 0, \"ads\": {\"countdown\": -1}}\n",
       ":2: \"ads\": \"countdown\" must be seconds"},
      {"no ad latency in frames", "{\"at\": 0, \"ads\": {\"latencyFrames\": 0}}\n",
       ":2: \"ads\": \"latencyFrames\" must be a whole number from 1"},
      {"a thirteenth month", "{\"at\": 0, \"clock\": \"2026-13-01T00:00:00\"}\n",
       ":2: \"clock\" must be"},
      {"the 30th of February", "{\"at\": 0, \"clock\": \"2026-02-30T10:00:00\"}\n",
       ":2: \"clock\""},
      {"a clock as a number", "{\"at\": 0, \"clock\": 1766484000}\n", ":2: \"clock\" must be"},
      {"a time before the start", "{\"at\": -1, \"focus\": true}\n",
       ":2: \"at\" must be 0 or more"},
  };
  const auto script = files / "script.jsonl";
  for (const BadScript& c : kCases) {
    SCOPED_TRACE(c.what);
    // Binary mode writes the NUL and line breaks as they are, and truncation removes the previous
    // row's text.
    std::ofstream(script, std::ios::binary | std::ios::trunc) << kFirst << c.text;
    EXPECT_EQ(run({"--headless", "--frames", "1", "--script", script.string()}), 2);
    EXPECT_NE(err.str().find("script.jsonl" + c.message), std::string::npos) << err.str();
  }
}

TEST_F(ProgramTest, OnlyARegularFileOfBoundedSizeIsReadAsAScript) {
  ASSERT_EQ(::mkfifo((files / "fifo").c_str(), 0600), 0);
  // resize_file needs an existing file, so an empty one is made first. At 17 MiB, or 17825792
  // bytes, it is over the limit of 16777216 bytes that the message names.
  std::ofstream(files / "huge.jsonl").close();
  std::filesystem::resize_file(files / "huge.jsonl",
                               std::uintmax_t{17} * 1024 * 1024);  // sparse: no disk used
  const struct {
    std::filesystem::path file;
    const char* message;
  } kCases[] = {
      {files.path(), "is a folder, not a file"},
      {files / "fifo", "is a FIFO, not a file"},  // with no writer: it would block for ever
      {"/dev/zero", "is a device, not a file"},   // endless: it would exhaust the memory
      {files / "missing.jsonl", "cannot be opened: No such file or directory"},
      {files / "huge.jsonl", "is larger than the limit of 16777216 bytes"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(run({"--headless", "--frames", "1", "--script", c.file.string()}), 2);
    EXPECT_NE(err.str().find("the script \"" + c.file.string() + "\": " + c.message),
              std::string::npos)
        << err.str();
  }
}

TEST_F(ProgramTest, ALogOrStandardOutputThatCannotBeWrittenEndsTheRunWithStatusThree) {
  std::ostream broken(nullptr);  // every write fails
  std::ostringstream said;
  EXPECT_EQ(runProgram({"--headless", "--frames", "90", "--content", content.path().string(),
                        "--data-dir", data.path().string()},
                       broken, said),
            3);
  EXPECT_NE(said.str().find("cannot write the log to standard output"), std::string::npos)
      << said.str();
  // It stopped at the first line it could not write, not after all the frames.
  EXPECT_NE(said.str().find("ran 16 frames"), std::string::npos) << said.str();
  // The stream stays in its failed state, so the store command's own output cannot be written
  // either and gives the same status.
  EXPECT_EQ(runProgram({"store", "list", "--data-dir", data.path().string()}, broken, said), 3);
}

TEST_F(ProgramTest, ALogOrScreenshotThatIsNotARegularFileIsRefusedBeforeTheFirstFrame) {
  ASSERT_EQ(::mkfifo((files / "fifo").c_str(), 0600), 0);  // no reader: opening it would block
  std::vector<std::string> notes;
  // A window is supplied so that the screenshot rows reach the check of the file instead of being
  // refused for want of a display.
  const platform::WindowOpener opener = [&](const platform::WindowOptions&, std::ostream&) {
    return std::make_unique<FakeWindow>(notes);
  };
  const struct {
    const char* flag;
    std::filesystem::path file;
    const char* reason;
  } kCases[] = {
      {"--log", files / "fifo", "is a FIFO, not a file"},
      {"--log", files.path(), "is a folder, not a file"},
      {"--log", "/dev/full", "is a device, not a file"},
      {"--log", files / "missing" / "log.txt", "No such file or directory"},
      {"--screenshot", files / "fifo", "is a FIFO, not a file"},
      {"--screenshot", "/dev/zero", "is a device, not a file"},
      {"--screenshot", files / "missing" / "a.png", "No such file or directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.file.string());
    notes.clear();
    EXPECT_EQ(run({"--frames", "3", c.flag, c.file.string()}, &opener), 2);
    EXPECT_NE(err.str().find("\"" + c.file.string() + "\": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("ran "), std::string::npos) << err.str();
    // Opening or attaching the window beforehand is allowed; what must not happen is that frames
    // are run before the file is found unfit.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "run 3 frames"), 0);
  }
  // A missing parent folder is reported, not created.
  EXPECT_FALSE(std::filesystem::exists(files / "missing"));
  // The null device and the program's own outputs are written as files are.
  for (const char* file : {"/dev/null", "/dev/stderr"}) {
    SCOPED_TRACE(file);
    // Twenty frames reach the first tick at frame 16, so at least one line is really written to
    // the device.
    EXPECT_EQ(run({"--headless", "--frames", "20", "--log", file}), 0) << err.str();
  }
  // An existing picture is kept until the run writes the new one.
  std::ofstream(files / "old.png") << "old";
  // The fake window saves no picture, so the old bytes survive only if the program itself does not
  // empty the file while checking that it can be written.
  EXPECT_EQ(run({"--frames", "3", "--screenshot", (files / "old.png").string()}, &opener), 0);
  EXPECT_EQ(read(files / "old.png"), "old");
}

// Runs the program in a child process in which every write to a file fails, as on a full
// disk; gives its exit status and what it said on standard error.
std::pair<int, std::string> runOnAFullDisk(const std::function<int(std::ostream&)>& program) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    return {-1, "no pipe"};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    // A limit of 0 bytes makes any write that would extend a regular file fail, with the signal
    // ignored above so that the process gets an error instead of being killed. Pipes are not
    // subject to the limit, so the result can still be sent back. The limit is set in the child
    // and leaves the parent alone.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    std::ostringstream said;
    // Runs on the child's copy of memory: changes to the fixture's streams or variables are lost,
    // and the parent sees just the files, the exit status and the text sent through the pipe.
    const int status = program(said);
    const std::string text = said.str();
    // Sent in one write once the program has ended. The child then leaves through _exit, which
    // skips the exit handlers and the flushing of stream buffers copied from the parent; 99 marks
    // text that was not sent whole.
    const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? status : 99);
  }
  ::close(pipeFds[1]);
  std::string said;
  char buffer[4096];
  // Reads until the child closes its end, which requires the parent to have closed its own writing
  // end above. Waiting for the child first could block both sides if the text were larger than the
  // pipe holds.
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which cannot be mistaken for an exit status.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

TEST_F(ProgramTest, ALogOnAFullDiskOrAFullStandardOutputStopsTheRunAtTheFirstLine) {
  const std::string log = (files / "log.txt").string();
  const struct {
    const char* what;
    std::function<int(std::ostream&)> program;
    const char* message;
  } kCases[] = {
      {"the log on a full disk",
       [&](std::ostream& e) {
         std::ostringstream o;
         return runProgram({"--headless", "--frames", "90", "--log", log, "--content",
                            content.path().string(), "--data-dir", data.path().string()},
                           o, e);
       },
       "cannot write the log to \""},
      {"standard output on a full device",
       [&](std::ostream& e) {
         // Writing to /dev/full fails with "No space left on device". It replaces descriptor 1 in
         // the child, so std::cout meets a full device while the test's own output goes on; 98
         // means this setup failed, not the program.
         const int full = ::open("/dev/full", O_WRONLY);
         if (full < 0 || ::dup2(full, 1) < 0) {
           return 98;
         }
         return runProgram({"--headless", "--frames", "90", "--content", content.path().string(),
                            "--data-dir", data.path().string()},
                           std::cout, e);
       },
       "cannot write the log to standard output: No space left on device"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto [status, said] = runOnAFullDisk(c.program);
    EXPECT_EQ(status, 3) << said;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    // At the first line refused (the store's own, on the full disk), not after all the frames.
    EXPECT_NE(said.find("stagbow: ran "), std::string::npos) << said;
    // The summary has to appear, with fewer frames than were asked for: the run ended early but
    // still in an orderly way.
    EXPECT_EQ(said.find("ran 90 frames"), std::string::npos) << said;
  }
}

TEST_F(ProgramTest, OnAFullDiskTheStoreCommandFailsAndLeavesNoFileBehind) {
  // The second attempt shows that the first left nothing behind that changes the outcome or gets
  // set aside as a damaged store.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto [status, said] = runOnAFullDisk([&](std::ostream& e) {
      std::ostringstream o;
      return runProgram({"store", "set", "k", "v", "--data-dir", data.path().string()}, o, e);
    });
    EXPECT_EQ(status, 3) << said;
    EXPECT_NE(said.find("nothing was saved"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));  // no store, no store.sqlite3.corrupt-N
  }
}

TEST_F(ProgramTest, ARunWhoseStoreCannotSaveSaysWhatWasNotStored) {
  ASSERT_EQ(run({"--headless", "--frames", "90"}), 0);  // five ticks stored
  // This run starts from the stored 5 and counts five more ticks in memory, so 10 is the value it
  // has to report as not stored.
  const auto [status, said] = runOnAFullDisk([&](std::ostream& e) {
    std::ostringstream o;
    return runProgram({"--headless", "--frames", "90", "--content", content.path().string(),
                       "--data-dir", data.path().string()},
                      o, e);
  });
  EXPECT_EQ(status, 3) << said;
  EXPECT_NE(said.find("stagbow: not stored ticks = 10 (int): saving failed\n"), std::string::npos)
      << said;
  // The same run must not also claim that the value was stored.
  EXPECT_EQ(said.find("stagbow: stored ticks"), std::string::npos) << said;
  // Back in the parent there is no file size limit, so this reads the real file: it still holds
  // the first run's 5.
  ASSERT_EQ(run({"store", "get", "ticks"}), 0);
  EXPECT_EQ(out.str(), "5 (int)\n");  // the last save that was made
}

}  // namespace
