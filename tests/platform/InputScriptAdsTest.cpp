/*
 * Runs input scripts that steer the simulated ad networks and the device clock, and checks when
 * their lines take effect, how bad lines are refused and whether a run can be repeated exactly. A
 * script is parsed from text, handed to a headless runner and applied as the world's time reaches
 * each line. For the repeat test a small behaviour keeps asking two networks for ads and writes
 * every answer to the world's log, which is then compared between two runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/orvia/Orvia.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"

namespace test {
namespace {

using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdSimulation;
using platform::InputScript;

TEST(InputScriptAdsTest, ScriptsSetAdRulesAndTheClockWhenTheirTimeComes) {
  engine::World world;
  platform::HeadlessRunner runner(world, 1);
  runner.setScript(InputScript::parse(
      "{\"at\": 0, \"clock\": \"2026-12-23T10:00:00\"}\n"
      "{\"at\": 2, \"ads\": {\"network\": \"Orvia\", \"format\": \"interstitial\", "
      "\"fill\": false}}\n",
      "s"));
  // One tick is enough for the line at 0 s, while the line at 2 s is still to come, so the ad rule
  // below must fill as by default.
  runner.run(1);
  EXPECT_EQ(world.device().localTime().toString(), "2026-12-23T10:00:00");
  EXPECT_TRUE(AdSimulation::of(world).ruleFor(AdNetwork::Orvia, AdFormat::Interstitial, "p").fill);
  // At 60 ticks a second, 120 more ticks bring the world past 2 s, which applies the ad rule and
  // moves the scripted clock on by two seconds.
  runner.run(120);
  EXPECT_FALSE(AdSimulation::of(world).ruleFor(AdNetwork::Orvia, AdFormat::Interstitial, "p").fill);
  // The rule names only the interstitial format, so rewarded ads of the same network still fill.
  EXPECT_TRUE(AdSimulation::of(world).ruleFor(AdNetwork::Orvia, AdFormat::Rewarded, "p").fill);
  EXPECT_EQ(world.device().localTime().toString(), "2026-12-23T10:00:02");
}

TEST(InputScriptAdsTest, BadAdsAndClockLinesNameTheirLineAndField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"at": 1, "ads": {"network": "Nope"}})", "s:1: \"ads\": \"network\" must be one of"},
      {R"({"at": 1, "ads": {"fill": 1}})", "s:1: \"ads\": \"fill\" must be true or false"},
      {R"({"at": 1, "ads": 3})", "s:1: \"ads\": not a JSON object"},
      {R"({"at": 1, "clock": "2026-02-30T10:00:00"})", "s:1: \"clock\" must be a local date"},
      {R"({"at": 1, "clock": 5})", "s:1: \"clock\" must be a local date"},
      {R"({"at": 1, "clock": "2026-12-23T10:00:00", "x": 1})", "s:1: unexpected \"x\""},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    try {
      InputScript::parse(line, "s");
      // Reached only when parse accepts the line. Any other exception type would escape the catch
      // and fail the test too.
      ADD_FAILURE() << "accepted";
    } catch (const InputScript::ScriptError& e) {
      // rfind from position 0 matches only at the very start, so the message must begin with the
      // expected text but may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}

// Events from the worker thread and the main thread, interleaved over a run: the log is the
// same every time.
class Chatty : public engine::Behaviour, public engine::ads::orvia::LoadListener {
 public:
  void setUp() override {
    ad = std::make_unique<engine::ads::admob::InterstitialAd>(
        engine::ads::admob::MobileAds::of(world()), "unit");
    ad->onAdLoaded().subscribe(*this, [this] { world().log().write("AdMob loaded"); });
    ad->onAdFailedToLoad().subscribe(*this, [this](const engine::ads::admob::LoadAdError&) {
      world().log().write("AdMob failed");
    });
  }
  // The two periods, 7 and 5, share no factor, so the requests drift against each other and fall
  // on the same frame only every 35 frames.
  void step() override {
    if (world().time().frameCount() % 7 == 0) {
      ad->loadAd({});
    }
    if (world().time().frameCount() % 5 == 0) {
      engine::ads::orvia::Orvia::of(world()).load("p", *this);
    }
  }
  void onAdLoaded(const std::string&) override { world().log().write("Orvia loaded"); }
  void onAdFailedToLoad(const std::string&, engine::ads::orvia::LoadError,
                        const std::string&) override {
    world().log().write("Orvia failed");
  }
  std::unique_ptr<engine::ads::admob::InterstitialAd> ad;
};

// Every call builds its own world and runner with the same number and script, so nothing carries
// over between runs. The log is returned by value because the world is gone when the function
// ends.
std::vector<std::string> runOnce() {
  engine::World world;
  platform::HeadlessRunner runner(world, 7);
  // Both networks fill at first and then fail, AdMob from 1 s and Orvia from 2 s, so the 4 seconds
  // of the run mix successes with failures at different delays.
  runner.setScript(InputScript::parse(
      "{\"at\": 1, \"ads\": {\"network\": \"AdMob\", \"fill\": false, \"latencyFrames\": 3}}\n"
      "{\"at\": 2, \"ads\": {\"network\": \"Orvia\", \"fill\": false, \"latency\": 0.1}}\n",
      "s"));
  world.createObject("chatty").addComponent<Chatty>();
  runner.run(240);
  return world.log().lines();
}

TEST(InputScriptAdsTest, TheSameScriptAndRulesGiveTheSameLog) {
  const std::vector<std::string> first = runOnce();
  // Two empty logs would also be equal, so the first must hold a fair number of lines for the
  // comparison to mean anything.
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(runOnce(), first);
}

}  // namespace
}  // namespace test
