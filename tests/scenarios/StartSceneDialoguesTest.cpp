// The start scene's low-memory dialogue and internet gate outlive the scene and are shown over
// the main menu, which is made later: drawn whole over the menu, and taking the taps that land
// on them. Headless runs of the program with the real content, read through the GUI dump.
#include <gtest/gtest.h>

#include <algorithm>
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

class StartSceneDialoguesTest : public ::testing::Test {
 protected:
  void TearDown() override { GameState::resetToProgramStart(); }

  // Runs the menu to 5 s with the script and dumps the last frame's draw list.
  void run(const std::string& script) {
    const auto file = files / "script.jsonl";
    std::ofstream(file, std::ios::binary) << script;
    const std::vector<std::string> args = {
        "--headless", "--content",   kContent.string(), "--data-dir", data.path().string(),
        "--script",   file.string(), "--dump-gui",      "300",        "--frames",
        "301"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runProgram(args, out, err), 0) << err.str();
    log = out.str();
    drawn.clear();
    std::istringstream in(log.substr(log.find("GUI draw list of frame 300:")));
    for (std::string line; std::getline(in, line);) {
      drawn.push_back(line);
    }
  }
  // Where the first drawn line holding the text stands; -1 when none does.
  int at(const std::string& text) const {
    const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
    return found == drawn.end() ? -1 : static_cast<int>(found - drawn.begin());
  }
  int firstOf(const std::vector<std::string>& texts) const {
    int first = static_cast<int>(drawn.size());
    for (const std::string& t : texts) {
      EXPECT_GE(at(t), 0) << t << " is not drawn";
      first = std::min(first, at(t));
    }
    return first;
  }
  int lastOf(const std::vector<std::string>& texts) const {
    int last = -1;
    for (const std::string& t : texts) {
      EXPECT_GE(at(t), 0) << t << " is not drawn";
      last = std::max(last, at(t));
    }
    return last;
  }

  TempDir data;
  TempDir files;
  std::string log;
  std::vector<std::string> drawn;
};

// The menu's own pictures, texts and buttons.
const std::vector<std::string> kMenu = {"\"menuBackground\"", "\"STAGBOW\"", "\"PLAY\"",
                                        "\"LEVELS\"",         "\"PRIVACY\"", "\"V1.0\"",
                                        "\"shareTwitter\""};

TEST_F(StartSceneDialoguesTest, TheLowMemoryDialogueLiesWholeOverTheMenuAndTakesTheTapOverPlay) {
  // Storage settings covers the lower left part of PLAY; the tap lands on both.
  run(R"({"at": 4, "lowMemory": true}
{"at": 4.5, "touch": "down", "id": 0, "x": 560, "y": 460}
{"at": 4.55, "touch": "up", "id": 0, "x": 560, "y": 460}
)");
  EXPECT_LT(lastOf(kMenu),
            firstOf({"\"lowMemoryPanel\"", "\"The device is low on memory.\"",
                     "\"Storage settings\"", "\"Quit\"", "\"Never ask again\"", "\"Cancel\""}))
      << log;
  EXPECT_NE(log.find("ActionLauncher: this device has no platform action"), std::string::npos)
      << "the dialogue's button took the tap\n"
      << log;
  EXPECT_EQ(at("\"CHOOSE YOUR ARCHER\""), -1) << "PLAY took the tap\n" << log;
}

TEST_F(StartSceneDialoguesTest, TheBarePanelOfTheDialogueKeepsATapFromLevelsBeneathIt) {
  // Between the dialogue's two upper buttons, on LEVELS.
  run(R"({"at": 4, "lowMemory": true}
{"at": 4.5, "touch": "down", "id": 0, "x": 640, "y": 400}
{"at": 4.55, "touch": "up", "id": 0, "x": 640, "y": 400}
)");
  EXPECT_GE(at("\"lowMemoryPanel\""), 0) << log;
  EXPECT_GE(at("\"PLAY\""), 0) << "the main menu is still shown\n" << log;
  EXPECT_EQ(log.find("ActionLauncher"), std::string::npos) << log;
}

TEST_F(StartSceneDialoguesTest, TheInternetGateShownInTheMenuLiesWholeOverIt) {
  run(R"({"at": 4, "online": false}
{"at": 4.1, "focus": false}
{"at": 4.3, "focus": true}
)");
  EXPECT_LT(lastOf(kMenu),
            firstOf({"\"internetRequiredPanel\"", "\"INTERNET REQUIRED\"", "\"Switch on mobile"}))
      << log;
}

}  // namespace
}  // namespace test
