// Interstitials with the real content, headless: the program starts at the splash so that the
// ad object goes live, then plays in the Sandbox. Each test names the ad configuration it runs
// under: content/ads.json (every network fills after its latency), plus the rules it adds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/content/ContentLoader.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::ads::AdNetwork;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

const std::string kOrviaFailure = "Error loading Ad Unit: Interstitial_Android - NO_FILL - No fill";

// The real content in a world driven by hand, with the ad rules of content/ads.json.
class InterstitialScenarioTest : public AdFixture {
 protected:
  void SetUp() override {
    GameState::resetToProgramStart();
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    sim().config().loadFile(kContent / "ads.json");
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  int shownTotal() {
    int n = 0;
    for (AdNetwork network : engine::ads::kAllNetworks) {
      n += sim().stats(network).shown;
    }
    return n;
  }
};

// content/ads.json as it is.
TEST_F(InterstitialScenarioTest, AGameOverInTheSandboxShowsExactlyOneInterstitial) {
  ASSERT_TRUE(world.start(0));
  stepSeconds(4);  // the ad object is live and the menu has loaded
  ASSERT_EQ(world.activeSceneIndex(), 1);
  ASSERT_TRUE(world.loadScene("Sandbox"));
  stepSeconds(1);
  ASSERT_EQ(world.activeSceneName(), "Sandbox");
  ASSERT_TRUE(world.find("AdCallScriptHolder")) << "kept from the start scene";
  ASSERT_EQ(shownTotal(), 0);

  GamePlayState::playerHealth = 0;
  stepSeconds(1);
  const engine::ads::ShownAd* ad = sim().shownAd();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->format, engine::ads::AdFormat::Interstitial);
  EXPECT_TRUE(ad->testMark || ad->network == AdNetwork::AppLovin)
      << "test ads, where the network has them";
  EXPECT_EQ(shownTotal(), 1);
  EXPECT_TRUE(world.input().suspended()) << "the game reads no input behind the ad";

  stepSeconds(5);  // the countdown, on real time while the game over stops the game's clock
  tapClose();
  EXPECT_EQ(sim().shownAd(), nullptr);
  EXPECT_FALSE(world.input().suspended());
  stepSeconds(5);
  EXPECT_EQ(shownTotal(), 1) << "the game-over screen asks once";
}

// content/ads.json, with Orvia's interstitials finding no ad for the first 10 s.
TEST_F(InterstitialScenarioTest, OrviaFailingForTenSecondsRetriesOncePerRoundTrip) {
  sim().config().add(engine::ads::AdRulePatch::parse(
      R"({"network": "Orvia", "format": "interstitial", "fill": false})"));
  ASSERT_TRUE(world.start(0));
  std::vector<std::int64_t> failedAt;  // frames
  bool ruleLifted = false;
  for (int frame = 0; frame < 14 * 60; ++frame) {
    if (!ruleLifted && world.time().timePrecise() >= 10.0) {
      sim().config().add(engine::ads::AdRulePatch::parse(
          R"({"network": "Orvia", "format": "interstitial", "fill": true})"));
      ruleLifted = true;
    }
    const std::size_t before = world.log().count(kOrviaFailure);
    stepFrames(1);
    const std::size_t now = world.log().count(kOrviaFailure);
    ASSERT_LE(now - before, 1u) << "one answer at a time, frame " << frame;
    ASSERT_LE(engine::ads::orvia::Orvia::of(world).loadsInFlight("Interstitial_Android"), 1)
        << "frame " << frame;
    if (now > before) {
      failedAt.push_back(world.time().frameCount());
    }
  }
  // Orvia answers 0.3 s (18 frames) after each request, and the adapter asks again at once.
  ASSERT_GE(failedAt.size(), 31u);
  for (std::size_t i = 1; i < failedAt.size(); ++i) {
    EXPECT_EQ(failedAt[i] - failedAt[i - 1], 18) << "failure " << i;
  }
  EXPECT_LE(failedAt.size(), 34u);
  EXPECT_EQ(world.log().count("OrviaAddLoadedTrue"), 1u) << "loaded once the network fills";
  const std::vector<std::string>& lines = logLines();
  const auto loaded = std::find(lines.begin(), lines.end(), "OrviaAddLoadedTrue");
  EXPECT_EQ(std::count(loaded, lines.end(), kOrviaFailure), 0) << "and then no more failures";
}

// The same run, through the program and an input script, twice: the same log.
TEST(InterstitialProgramTest, TheOrviaFailureRunLogsTheSameTwice) {
  TempDir files;
  const auto script = files.path() / "orvia.jsonl";
  std::ofstream(script, std::ios::binary)
      << R"({"at": 0, "ads": {"network": "Orvia", "format": "interstitial", "fill": false}})"
      << "\n"
      << R"({"at": 10, "ads": {"network": "Orvia", "format": "interstitial", "fill": true}})"
      << "\n";
  std::vector<std::string> logs;
  for (int run = 0; run < 2; ++run) {
    GameState::resetToProgramStart();
    TempDir data;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runProgram({"--headless", "--content", kContent.string(), "--seconds", "12",
                          "--script", script.string(), "--data-dir", data.path().string()},
                         out, err),
              0)
        << err.str();
    logs.push_back(out.str());
  }
  GameState::resetToProgramStart();
  EXPECT_EQ(logs[0], logs[1]);
  std::size_t failures = 0;
  for (std::size_t at = logs[0].find(kOrviaFailure); at != std::string::npos;
       at = logs[0].find(kOrviaFailure, at + 1)) {
    ++failures;
  }
  EXPECT_GE(failures, 31u);
  EXPECT_LE(failures, 34u);
  EXPECT_NE(logs[0].find("OrviaAddLoadedTrue"), std::string::npos);
}

}  // namespace
}  // namespace test
