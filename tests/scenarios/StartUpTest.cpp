// The program from a fresh store, headless, in its default scene: online it reaches the menu 3 s
// after the start; offline it waits at the internet gate until the network is back and the
// player returns to the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace test {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }

  // Runs the program for the seconds given, with a fresh store; returns its summary.
  std::string run(double seconds, const std::string& script, bool offline) {
    GameState::resetToProgramStart();
    TempDir data;
    std::vector<std::string> args = {
        "--headless", "--content",         kContent.string(), "--seconds", std::to_string(seconds),
        "--data-dir", data.path().string()};
    if (!script.empty()) {
      const auto file = files / "script.jsonl";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
      args.insert(args.end(), {"--script", file.string()});
    }
    if (offline) {
      args.emplace_back("--offline");
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runProgram(args, out, err), 0) << err.str();
    log = out.str();
    return err.str();
  }
  static bool inScene(const std::string& summary, const std::string& scene) {
    return summary.find("; scene " + scene + "\n") != std::string::npos ||
           summary.find("; scene " + scene + ";") != std::string::npos;
  }

  TempDir files;
  std::string log;
};

TEST_F(StartUpTest, OnlineTheStartSceneHandsOverToTheMenuAfterThreeSeconds) {
  const struct {
    double seconds;
    const char* scene;
  } cases[] = {{2.9, "0 \"Start\""}, {3.2, "1 \"Menu\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_TRUE(inScene(run(c.seconds, "", false), c.scene));
  }
}

TEST_F(StartUpTest, OfflineTheGateWaitsForTheNetworkAndTheReturnToTheGame) {
  const std::string back =
      "{\"at\": 4, \"online\": true}\n"
      "{\"at\": 5, \"focus\": false}\n"
      "{\"at\": 6, \"focus\": true}\n";
  const struct {
    const char* name;
    std::string script;
    double seconds;
    const char* scene;
  } cases[] = {
      {"no return", "", 20, "0 \"Start\""},
      {"network back, no return", "{\"at\": 4, \"online\": true}\n", 20, "0 \"Start\""},
      {"returned, not yet 3 s", back, 8.9, "0 \"Start\""},
      {"returned 3 s ago", back, 9.2, "1 \"Menu\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(inScene(run(c.seconds, c.script, true), c.scene));
  }
}

TEST_F(StartUpTest, TheLowMemoryDialogueOffersTheStorageSettingsAtTheGate) {
  // The storage settings button of the dialogue, at (460, 368) GUI pixels of the 800-pixel
  // screen: (460, 432) from the bottom-left.
  run(3,
      "{\"at\": 1, \"lowMemory\": true}\n"
      "{\"at\": 1.5, \"touch\": \"down\", \"id\": 0, \"x\": 460, \"y\": 432}\n"
      "{\"at\": 1.5, \"touch\": \"up\", \"id\": 0, \"x\": 460, \"y\": 432}\n",
      true);
  EXPECT_NE(log.find("ActionLauncher: this device has no platform action "
                     "\"android.settings.INTERNAL_STORAGE_SETTINGS\"; nothing was started"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace test
