/*
 * Plays banners, interstitials and rewarded ads through MaxSdk against the simulated network and
 * checks the events it reports. Rules given to the simulation decide whether an ad fills and how
 * it ends; handlers owned by one listener write what they hear into the world's log, and the tests
 * compare its lines. Answers to loads come while frames run, so tests step time between a load and
 * its check. The fixture starts the library before its tests; the last test builds a world of its
 * own to see a library that was not started.
 */
#include <gtest/gtest.h>

#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/applovin/MaxSdk.h"

namespace test {
namespace {

using namespace engine::ads;
using namespace engine::ads::applovin;

class AppLovinTest : public AdFixture {
 protected:
  void SetUp() override {
    l = &listener();
    stepFrames(1);
    max().initializeSdk();
    stepSeconds(1);
  }
  MaxSdk& max() { return MaxSdk::of(world); }
  AdListener* l = nullptr;
};

TEST_F(AppLovinTest, ErrorCodesHaveTheirNames) {
  // 12345 is a code without a name of its own: errorCodeOf turns it into the value named
  // Unspecified.
  const std::pair<int, const char*> cases[] = {{204, "NoFill"},
                                               {-1000, "NetworkError"},
                                               {-5601, "SdkNotInitialized"},
                                               {12345, "Unspecified"}};
  for (const auto& [code, name] : cases) {
    EXPECT_STREQ(errorCodeName(errorCodeOf(code)), name);
  }
}

TEST_F(AppLovinTest, AFailedBannerIsLoadedAgainByTheLibraryAndShowsOnlyWhenAsked) {
  rule(R"({"network": "AppLovin", "format": "banner", "fill": false})");
  max().banner().onAdLoadFailedEvent.subscribe(
      *l, [this](const std::string& id, const ErrorInfo& e) {
        l->note("failed " + id + " " + errorCodeName(e.code));
      });
  max().banner().onAdLoadedEvent.subscribe(
      *l, [this](const std::string& id, const AdInfo&) { l->note("loaded " + id); });
  max().createBanner("b", BannerPosition::TopCenter);
  stepSeconds(1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"failed b NoFill"});
  rule(R"({"network": "AppLovin", "format": "banner", "fill": true})");
  // There is no second createBanner: by the end of this wait the library has asked again by
  // itself, and that request meets the later rule, which fills.
  stepSeconds(MaxSdk::kBannerRetrySeconds);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"failed b NoFill", "loaded b"}));
  EXPECT_TRUE(sim().banners().empty());
  max().showBanner("b");
  ASSERT_EQ(sim().banners().size(), 1u);
  EXPECT_EQ(sim().banners()[0].position, "topCenter");
  max().hideBanner("b");
  EXPECT_TRUE(sim().banners().empty());
}

TEST_F(AppLovinTest, AnInterstitialIsReadyUntilShownAndReportsItsHiding) {
  // With no countdown and autoClose the ad ends without a tap, so three frames are enough to see
  // it hidden.
  rule(R"({"countdown": 0, "autoClose": true})");
  auto& events = max().interstitial();
  events.onAdDisplayedEvent.subscribe(
      *l, [this](const std::string& id, const AdInfo&) { l->note("displayed " + id); });
  events.onAdHiddenEvent.subscribe(
      *l, [this](const std::string& id, const AdInfo&) { l->note("hidden " + id); });
  events.onAdDisplayFailedEvent.subscribe(
      *l, [this](const std::string& id, const ErrorInfo& e, const AdInfo&) {
        l->note("display failed " + id + " " + errorCodeName(e.code));
      });
  max().loadInterstitial("i");
  max().loadInterstitial("i");  // one on its way already: ignored
  stepSeconds(1);
  EXPECT_EQ(sim().stats(AdNetwork::AppLovin).requested, 1);
  ASSERT_TRUE(max().isInterstitialReady("i"));
  max().showInterstitial("i");
  EXPECT_FALSE(max().isInterstitialReady("i"));
  // The first show has used up the loaded ad, so this one is answered with a display failure,
  // logged between the first ad's displayed and hidden.
  max().showInterstitial("i");
  stepFrames(3);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"displayed i", "display failed i AdDisplayFailed",
                                                  "hidden i"}));
}

TEST_F(AppLovinTest, ARewardIsReceivedBeforeTheHidingEachTimeTheAdCompletes) {
  rule(R"({"countdown": 0, "autoClose": true})");
  auto& events = max().rewarded();
  events.onAdReceivedRewardEvent.subscribe(
      *l, [this](const std::string&, const applovin::Reward& r, const AdInfo&) {
        l->note("reward " + std::to_string(r.amount));
      });
  events.onAdHiddenEvent.subscribe(
      *l, [this](const std::string&, const AdInfo&) { l->note("hidden"); });
  // A show uses up its ad, so each round loads anew; two rounds give two rewards in the log and in
  // the statistics.
  for (int i = 0; i < 2; ++i) {
    max().loadRewardedAd("r");
    stepSeconds(1);
    ASSERT_TRUE(max().isRewardedAdReady("r"));
    max().showRewardedAd("r");
    stepFrames(3);
  }
  EXPECT_EQ(logLines(), (std::vector<std::string>{"reward 10", "hidden", "reward 10", "hidden"}));
  EXPECT_EQ(sim().stats(AdNetwork::AppLovin).rewarded, 2);
}

TEST(AppLovinStartTest, LoadsBeforeTheLibraryStartedFail) {
  engine::World world;
  auto& l = world.createObject("l").addComponent<AdListener>();
  world.runFrame(1.0 / 60);
  MaxSdk& max = MaxSdk::of(world);
  max.interstitial().onAdLoadFailedEvent.subscribe(
      l, [&](const std::string&, const ErrorInfo& e) { l.note(errorCodeName(e.code)); });
  max.loadInterstitial("i");
  world.runFrames(60, 1.0 / 60);
  EXPECT_EQ(world.log().lines(), std::vector<std::string>{"SdkNotInitialized"});
}

}  // namespace
}  // namespace test
