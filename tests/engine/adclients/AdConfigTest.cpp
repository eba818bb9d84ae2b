/*
 * Checks how ad rules get from JSON to the answer for one ad request. Rules come in as patches
 * through AdRulePatch::parse and add, or as a whole file through addFile and loadFile, and ruleFor
 * then layers the matching ones for a network, format and placement. Refusals are checked through
 * the text of AdConfigError, so the wording of those messages is held fixed here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/adclients/AdConfig.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::ads::AdConfig;
using engine::ads::AdConfigError;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdRulePatch;
using engine::ads::ShowOutcome;

TEST(AdConfigTest, WithoutRulesEveryRequestFillsAfterAShortWaitAndCompletes) {
  const AdConfig config;
  for (AdNetwork n : engine::ads::kAllNetworks) {
    const auto r = config.ruleFor(n, AdFormat::Rewarded, "x");
    EXPECT_TRUE(r.fill);
    EXPECT_GT(r.latencySeconds, 0);
    EXPECT_LE(r.latencySeconds, 1);
    EXPECT_EQ(r.show, ShowOutcome::Complete);
    EXPECT_TRUE(r.reward);
  }
}

TEST(AdConfigTest, LaterMatchingRulesOverrideTheFieldsTheyName) {
  AdConfig config;
  // Names no network, format or placement, so it matches every request; its 2 seconds show in each
  // row below because no rule before the table sets seconds again.
  config.add(AdRulePatch::parse(R"({"latency": 2})"));
  config.add(AdRulePatch::parse(R"({"network": "Orvia", "format": "interstitial", "fill": false,
                                    "errorMessage": "down"})"));
  config.add(AdRulePatch::parse(R"({"network": "Orvia", "placement": "video", "fill": true})"));
  config.add(AdRulePatch::parse(R"({"network": "AdMob", "latencyFrames": 3})"));
  struct Case {
    AdNetwork network;
    AdFormat format;
    const char* placement;
    bool fill;
    double latency;
    std::optional<int> frames;
  };
  // An Orvia interstitial at "other" meets the rule with fill false. At "video" the third rule
  // also matches, comes later and turns fill back to true. Orvia rewarded misses the interstitial
  // rule, and only AdMob gets 3 frames, with its seconds still reading 2.
  const Case cases[] = {
      {AdNetwork::Orvia, AdFormat::Interstitial, "other", false, 2, {}},
      {AdNetwork::Orvia, AdFormat::Interstitial, "video", true, 2, {}},
      {AdNetwork::Orvia, AdFormat::Rewarded, "other", true, 2, {}},
      {AdNetwork::AppLovin, AdFormat::Interstitial, "other", true, 2, {}},
      {AdNetwork::AdMob, AdFormat::Banner, "b", true, 2, 3},
  };
  for (const Case& c : cases) {
    const auto r = config.ruleFor(c.network, c.format, c.placement);
    SCOPED_TRACE(std::string(engine::ads::networkName(c.network)) + " " + c.placement);
    EXPECT_EQ(r.fill, c.fill);
    EXPECT_EQ(r.latencySeconds, c.latency);
    EXPECT_EQ(r.latencyFrames, c.frames);
  }
  EXPECT_EQ(config.ruleFor(AdNetwork::Orvia, AdFormat::Interstitial, "x").errorMessage, "down");
  // A rule in seconds after one in frames goes back to seconds.
  config.add(AdRulePatch::parse(R"({"latency": 1})"));
  EXPECT_FALSE(config.ruleFor(AdNetwork::AdMob, AdFormat::Banner, "b").latencyFrames);
  // Start-up reads only the rules without format or placement.
  EXPECT_TRUE(config.ruleForStart(AdNetwork::Orvia).fill);
}

TEST(AdConfigTest, BadRulesAreRefusedWithTheFieldNamed) {
  // Each message is a fragment to be found in the error text. 18446744073709551615 is 2^64 - 1,
  // beyond a signed 64-bit integer: a conversion that wrapped would make it -1, which is a whole
  // number.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"network": "Chartboost"})", "\"network\" must be one of"},
      {R"({"format": "video"})", "\"format\" must be one of"},
      {R"({"fill": "no"})", "\"fill\" must be true or false"},
      {R"({"latency": -1})", "\"latency\" must be seconds"},
      {R"({"latencyFrames": 0})", "\"latencyFrames\" must be a whole number"},
      {R"({"errorCode": 1.5})", "\"errorCode\" must be a whole number"},
      {R"({"errorCode": 18446744073709551615})", "\"errorCode\" must be a whole number"},
      {R"({"latencyFrames": 18446744073709551615})", "\"latencyFrames\" must be a whole number"},
      {R"({"show": "maybe"})", "\"show\" must be one of"},
      {R"({"startFails": 1})", "\"startFails\" must be true or false"},
      {R"({"fil": true})", "unexpected \"fil\""},
      {R"([1])", "not a JSON object"},
      {R"({)", "not a JSON object"},
  };
  for (const auto& [json, message] : cases) {
    SCOPED_TRACE(json);
    try {
      AdRulePatch::parse(json);
      ADD_FAILURE() << "accepted";
    } catch (const AdConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(AdConfigTest, AFileWithABadRuleAddsNothingAndNamesTheRule) {
  AdConfig config;
  // Leaves fill at false as a witness. The refused file below starts with a valid rule that would
  // turn it to true if rules were added while the file was still being read.
  config.addFile(R"({"rules": [{"network": "Orvia", "fill": false}]})", "ads.json");
  EXPECT_FALSE(config.ruleFor(AdNetwork::Orvia, AdFormat::Banner, "").fill);
  try {
    config.addFile(R"({"rules": [{"fill": true}, {"show": 3}]})", "ads.json");
    ADD_FAILURE() << "accepted";
  } catch (const AdConfigError& e) {
    // Rules are counted from 1, so the bad second entry is "rule 2".
    EXPECT_EQ(std::string(e.what()), "ads.json: rule 2: \"show\" must be a text");
  }
  EXPECT_FALSE(config.ruleFor(AdNetwork::Orvia, AdFormat::Banner, "").fill);
  EXPECT_THROW(config.addFile(R"({"rule": []})", "ads.json"), AdConfigError);
}

// The ad configuration is read like content: a regular file within its size limit, nested no
// deeper than content may be.
TEST(AdConfigTest, AFileThatIsNotARegularFileWithinTheLimitsIsRefused) {
  TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // loader that simply opened the path would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  std::ofstream(dir / "big.json") << std::string(AdConfig::kMaxFileBytes + 1, ' ');
  // At 200000 bytes this stays well under the size limit, so it is the content that gets it
  // refused.
  std::ofstream(dir / "deep.json") << std::string(100000, '[') << std::string(100000, ']');
  const std::pair<std::string, const char*> cases[] = {
      {"fifo.json", "a FIFO"},
      {"big.json", "larger than the limit of 1048576 bytes"},
      {"deep.json", "not a JSON object"},
  };
  for (const auto& [file, word] : cases) {
    SCOPED_TRACE(file);
    AdConfig config;
    try {
      config.loadFile(dir / file);
      ADD_FAILURE() << "read";
    } catch (const AdConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace test
