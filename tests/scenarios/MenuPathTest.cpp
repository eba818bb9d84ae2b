// From a fresh store, headless, in the default scene: the program starts at the splash, passes
// the internet gate, records the privacy notice in the menu, and the menu demo script taps its
// way through character and level selection into the first level.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/gui/Text.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"
#include "support/MenuSceneFixture.h"
#include "support/TempDir.h"

namespace test {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
const std::filesystem::path kMenuScript = kContent / "scripts" / "menus.jsonl";

// The menu script's taps, `delay` seconds later, after the given lines.
std::string delayedMenuScript(double delay, const std::string& before) {
  std::ifstream in(kMenuScript, std::ios::binary);
  std::string text = before;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("\"at\": ");
    if (at == std::string::npos) {
      continue;
    }
    const std::size_t end = line.find(',', at);
    const double when = std::stod(line.substr(at + 6, end - at - 6)) + delay;
    text += line.substr(0, at + 6) + std::to_string(when) + line.substr(end) + "\n";
  }
  return text;
}

class MenuPathTest : public ::testing::Test {
 protected:
  void TearDown() override { GameState::resetToProgramStart(); }

  int run(const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"--headless", "--content", kContent.string(), "--data-dir",
                                     data.path().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runProgram(args, out, err);
    log = out.str();
    summary = err.str();
    return status;
  }
  std::string scenesPassed() {
    const std::string prefix = "stagbow: scenes passed through: ";
    const std::size_t at = summary.find(prefix);
    return at == std::string::npos
               ? ""
               : summary.substr(at + prefix.size(), summary.find('\n', at) - at - prefix.size());
  }
  // Full-screen ads and banners that came on screen, over the networks of the summary.
  int adsShown() {
    int shown = 0;
    for (std::size_t at = summary.find(", shown "); at != std::string::npos;
         at = summary.find(", shown ", at + 1)) {
      shown += std::stoi(summary.substr(at + 8));
    }
    return shown;
  }
  bool stored(const std::string& key, const std::string& value) {
    return summary.find("stagbow: stored " + key + " = \"" + value + "\"") != std::string::npos;
  }

  TempDir data;
  TempDir files;
  std::string log;
  std::string summary;
};

// Ads as content/ads.json configures them: every network fills after its latency. Level 1's
// button asks for an interstitial, which the script closes once its countdown is over.
TEST_F(MenuPathTest, OnlineTheMenuScriptGoesFromTheSplashIntoTheFirstLevel) {
  ASSERT_EQ(run({"--seconds", "13", "--script", kMenuScript.string()}), 0) << summary;
  EXPECT_EQ(scenesPassed(), R"(0 "Start", 1 "Menu", 7 "GameLevels", 2 "Level1")") << summary;
  EXPECT_TRUE(stored("Privacy", "true")) << summary;
  EXPECT_TRUE(stored("Player", "2")) << "the script chose the second archer\n" << summary;
  EXPECT_EQ(adsShown(), 1) << summary;

  // Once the ad is closed the level takes input again: its pause button asks for the next one.
  std::ifstream in(kMenuScript, std::ios::binary);
  std::stringstream script;
  script << in.rdbuf()
         << "{\"at\": 13, \"touch\": \"down\", \"id\": 0, \"x\": 32, \"y\": 680}\n"
            "{\"at\": 13.05, \"touch\": \"up\", \"id\": 0, \"x\": 32, \"y\": 680}\n";
  const auto paused = files / "paused.jsonl";
  std::ofstream(paused, std::ios::binary) << script.str();
  ASSERT_EQ(run({"--seconds", "14", "--script", paused.string()}), 0) << summary;
  EXPECT_EQ(adsShown(), 2) << summary;
}

TEST_F(MenuPathTest, OfflineTheGateHoldsUntilTheNetworkIsBackAndTheGameHasFocusAgain) {
  ASSERT_EQ(run({"--offline", "--seconds", "6"}), 0) << summary;
  EXPECT_EQ(scenesPassed(), R"(0 "Start")") << summary;
  EXPECT_FALSE(stored("Privacy", "true"));

  // The network comes back at 1 s, the game loses and regains focus; the gate moves on 3 s
  // after the focus comes back, so the menu's taps come 3 s later than online.
  const auto script = files / "offline.jsonl";
  std::ofstream(script, std::ios::binary) << delayedMenuScript(3.0,
                                                               "{\"at\": 1, \"online\": true}\n"
                                                               "{\"at\": 1.5, \"focus\": false}\n"
                                                               "{\"at\": 2, \"focus\": true}\n");
  ASSERT_EQ(run({"--offline", "--seconds", "16", "--script", script.string()}), 0) << summary;
  EXPECT_EQ(scenesPassed(), R"(0 "Start", 1 "Menu", 7 "GameLevels", 2 "Level1")") << summary;
  EXPECT_TRUE(stored("Privacy", "true")) << summary;
  EXPECT_EQ(adsShown(), 1) << "the ad object started when the gate let the game on\n" << summary;
}

// Writes straight to a file descriptor, so that a reader sees each line as it is written.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type ch) override {
    if (ch == traits_type::eof()) {
      return traits_type::not_eof(ch);
    }
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::streamsize done = 0;
    while (done < count) {
      const ssize_t n = ::write(fd_, text + done, static_cast<std::size_t>(count - done));
      if (n <= 0) {
        return done;
      }
      done += n;
    }
    return done;
  }

 private:
  int fd_;
};

// A phone's system ends an app in the background without a word. The menu script's player
// chooses the second archer, the game loses focus, and the program is killed (SIGKILL) while it
// runs on: the choice and the accepted privacy notice are in the store all the same.
TEST_F(MenuPathTest, AProgramKilledAfterLosingFocusKeepsWhatWasChosen) {
  // The script's taps up to the character selection's select button, then the focus goes.
  std::ifstream in(kMenuScript, std::ios::binary);
  std::string script;
  for (std::string line; std::getline(in, line) && line.find("\"at\": 7.0") == std::string::npos;) {
    script += line + "\n";
  }
  script += "{\"at\": 6.5, \"focus\": false}\n";
  const auto scriptFile = files / "away.jsonl";
  std::ofstream(scriptFile, std::ios::binary) << script;

  // The GUI dump of a frame after the focus loss says when the program has got that far.
  constexpr int kDumpFrame = 420;  // 7 s
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    GameState::resetToProgramStart();
    DescriptorBuffer buffer(pipeFds[1]);
    std::ostream out(&buffer);
    std::ostringstream err;
    // No frame limit: the run goes on until it is killed.
    runProgram({"--headless", "--content", kContent.string(), "--data-dir", data.path().string(),
                "--script", scriptFile.string(), "--dump-gui", std::to_string(kDumpFrame)},
               out, err);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  const std::string marker = "GUI draw list of frame " + std::to_string(kDumpFrame);
  std::string said;
  char chunk[4096];
  for (ssize_t got; said.find(marker) == std::string::npos &&
                    (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
    said.append(chunk, static_cast<std::size_t>(got));
  }
  ::kill(child, SIGKILL);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_NE(said.find(marker), std::string::npos) << "the run ended early:\n" << said;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  engine::Log storeLog;
  auto store = engine::Store::open(data / engine::Store::kFileName, storeLog);
  EXPECT_EQ(store->getString("Player"), "2");
  EXPECT_EQ(store->getString("Privacy"), "true");
}

class MenuSceneTest : public MenuSceneFixture {
 protected:
  // GUI pixels from the top-left, as the scene's rectangles are written.
  void tap(float x, float y) {
    world.input().touchDown(0, {x, 800.0f - y});
    world.input().touchUp(0, {x, 800.0f - y});
    stepFrames(1);
  }
  // The screens that cover the whole screen and are shown now.
  std::string shownScreens() {
    std::string shown;
    for (const char* name :
         {"PrivacyCanvas", "MainMenuCanvas", "CharacterSelection", "LevelPages"}) {
      if (world.find(name)) {
        shown += (shown.empty() ? "" : ",") + std::string(name);
      }
    }
    return shown;
  }
};

TEST_F(MenuSceneTest, FullScreenScreensShowOneAtATime) {
  EXPECT_EQ(shownScreens(), "MainMenuCanvas") << "the privacy canvas reveals the menu at once";
  EXPECT_EQ(world.store().getString("Privacy"), "true");
  tap(640, 512);  // PRIVACY
  EXPECT_EQ(shownScreens(), "PrivacyCanvas");
  tap(640, 640);  // ACCEPT
  EXPECT_EQ(shownScreens(), "MainMenuCanvas");
  tap(640, 420);  // LEVELS
  EXPECT_EQ(shownScreens(), "LevelPages");
  tap(0.007f * 1280 + 40, 0.007f * 1280 + 40);  // the level menu's home: the start scene
  EXPECT_EQ(world.activeSceneIndex(), 0);
}

TEST_F(MenuSceneTest, TheShareButtonsAndTheBannerOpenTheConfiguredLinks) {
  tap(0.575f * 1280, 0.92f * 800);  // Facebook
  tap(0.775f * 1280, 0.92f * 800);  // Twitter
  tap(232, 728);                    // the cross-promotion banner
  const std::vector<std::string>& opened = world.device().openedUrls();
  ASSERT_EQ(opened.size(), 3u);
  const std::string store =
      "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.example.stagbow%26hl%3Den";
  EXPECT_EQ(opened[0], "https://www.facebook.com/sharer/sharer.php?u=" + store);
  EXPECT_EQ(opened[1], "https://twitter.com/home?status=" + store);
  EXPECT_EQ(
      opened[2].rfind("https://play.google.com/store/apps/details?id=com.example.stagbow.", 0), 0u)
      << opened[2];
  EXPECT_EQ(world.find("Version")->getComponent<engine::Text>()->text, "V1.0");
}

}  // namespace
}  // namespace test
