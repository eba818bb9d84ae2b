// The rewarded group of the first level, headless, from a fresh store: the menu script brings
// the program into level 1, a tap on the coin button watches a rewarded ad to its end, and
// the coins go from 100 to 150.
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

// The ad configuration: no interstitial or app-open ad comes between the taps and the level,
// and a rewarded ad counts down 1 s and closes by itself.
constexpr const char* kAdRules =
    R"({"at": 0, "ads": {"format": "interstitial", "fill": false}})"
    "\n"
    R"({"at": 0, "ads": {"format": "appOpen", "fill": false}})"
    "\n"
    R"({"at": 0, "ads": {"format": "rewarded", "countdown": 1, "autoClose": true}})"
    "\n";
// The coin button of the rewarded group ("+50 COINS"; touches count from the bottom-left).
constexpr const char* kCoinButtonTap =
    R"({"at": 11, "touch": "down", "id": 0, "x": 1165, "y": 432})"
    "\n"
    R"({"at": 11.05, "touch": "up", "id": 0, "x": 1165, "y": 432})"
    "\n";

class RewardedSandboxTest : public ::testing::Test {
 protected:
  void TearDown() override { GameState::resetToProgramStart(); }

  std::string run(const TempDir& data, const std::string& extraLines) {
    const auto script = files / "rewarded.jsonl";
    std::ifstream menus(kContent / "scripts" / "menus.jsonl", std::ios::binary);
    std::ostringstream text;
    text << kAdRules << menus.rdbuf() << extraLines;
    std::ofstream(script, std::ios::binary) << text.str();
    const std::vector<std::string> args = {"--headless", "--content",          kContent.string(),
                                           "--data-dir", data.path().string(), "--seconds",
                                           "14",         "--script",           script.string()};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runProgram(args, out, err), 0) << err.str();
    return err.str();
  }

  TempDir files;
};

TEST_F(RewardedSandboxTest, TheCoinButtonOfTheFirstLevelWatchesAnAdAndCreditsFiftyCoins) {
  const std::string untouched = run(TempDir(), "");
  EXPECT_NE(untouched.find("stagbow: stored RewardCoins = 100 (int)"), std::string::npos)
      << untouched;
  const std::string summary = run(TempDir(), kCoinButtonTap);
  EXPECT_NE(
      summary.find(R"(scenes passed through: 0 "Start", 1 "Menu", 7 "GameLevels", 2 "Level1")"),
      std::string::npos)
      << summary;
  EXPECT_NE(summary.find("stagbow: stored RewardCoins = 150 (int)"), std::string::npos) << summary;
}

}  // namespace
}  // namespace test
