// The program from a fresh store, headless, in its default scene: online, the ad object becomes
// live in the start scene and its first banner (AdMob's, loaded when the object became live)
// shows 4 s later, over the menu that came after 3 s; offline no banner shows.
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

// The ads of this scenario: every banner fills, AdMob's after 0.4 s.
const char* kAdConfig =
    "{\"at\": 0, \"ads\": {\"format\": \"banner\", \"fill\": true, \"latency\": 0.5}}\n"
    "{\"at\": 0, \"ads\": {\"network\": \"AdMob\", \"format\": \"banner\", \"latency\": 0.4}}\n";

const std::string kBannerText = "text \"AdMob banner (test ad)\" rect (0, 0, 1280, 66.667)";

struct BannerCase {
  const char* what;
  bool offline;
  int frame;  // 60 a second; the ad object is live from frame 1
  bool banner;
};

class FirstBannerTest : public ::testing::TestWithParam<BannerCase> {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }
};

TEST_P(FirstBannerTest, TheFirstBannerShowsFourSecondsAfterTheAdObjectIsLive) {
  const BannerCase& c = GetParam();
  TempDir data;
  const auto script = data.path() / "script.jsonl";
  std::ofstream(script, std::ios::binary | std::ios::trunc) << kAdConfig;
  std::vector<std::string> args = {"--headless",
                                   "--content",
                                   kContent.string(),
                                   "--frames",
                                   std::to_string(c.frame + 1),
                                   "--dump-gui",
                                   std::to_string(c.frame),
                                   "--data-dir",
                                   data.path().string(),
                                   "--script",
                                   script.string()};
  if (c.offline) {
    args.emplace_back("--offline");
  }
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(runProgram(args, out, err), 0) << err.str();
  const std::string log = out.str();
  const std::size_t dump = log.find("GUI draw list of frame " + std::to_string(c.frame));
  ASSERT_NE(dump, std::string::npos) << log;
  const std::string drawn = log.substr(dump);
  EXPECT_EQ(drawn.find(kBannerText) != std::string::npos, c.banner) << drawn;
  // The banner's load was heard online only.
  EXPECT_EQ(log.find("HandleAdLoaded event received") != std::string::npos, !c.offline);
}

INSTANTIATE_TEST_SUITE_P(StartUp, FirstBannerTest,
                         ::testing::Values(BannerCase{"online, 3.9 s after", false, 235, false},
                                           BannerCase{"online, 4.1 s after", false, 247, true},
                                           BannerCase{"online, a while later", false, 600, true},
                                           BannerCase{"offline, 4.1 s after", true, 247, false}),
                         [](const auto& p) {
                           std::string name = p.param.what;
                           for (char& ch : name) {
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace test
