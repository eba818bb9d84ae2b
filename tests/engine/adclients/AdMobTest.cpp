/*
 * Drives the AdMob-style ad objects against the ad simulation: banner, interstitial, rewarded and
 * app open ads, and the app state event. A test scripts the simulation with rule, asks for a load,
 * steps frames until the answer is in, then shows the ad and compares the log. Handlers are
 * subscribed on behalf of the shared listener and write through its note; the "[worker]" at the
 * end of a line tells that it was noted on the worker thread, not the main one.
 */
#include <gtest/gtest.h>

#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/AppOpenAd.h"
#include "engine/adclients/admob/BannerView.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/admob/RewardedAd.h"

namespace test {
namespace {

using namespace engine::ads;
using namespace engine::ads::admob;

// A banner loaded with this id is expected to carry the test mark, while a made-up id such as
// "unit" below gives an ad without it.
const std::string kTestBanner = "ca-app-pub-3940256099942544/6300978111";

class AdMobTest : public AdFixture {
 protected:
  void SetUp() override {
    world.screen().setSize(1280, 800);
    l = &listener();
    stepFrames(1);
  }
  MobileAds& ads() { return MobileAds::of(world); }
  // Set in SetUp and only borrowed here; the handlers capture this fixture and reach the listener
  // through it.
  AdListener* l = nullptr;
};

// A banner comes on screen once it is both loaded and shown, in either order; each coming on
// is one impression.
TEST_F(AdMobTest, ABannerIsOnScreenOnlyOnceLoadedAndShownAndATestIdCarriesTheMark) {
  for (const bool showFirst : {false, true}) {
    SCOPED_TRACE(showFirst ? "shown before its load" : "shown after its load");
    // The counts live in the simulation, not in the banner, so without this the second pass would
    // start from the 2 impressions of the first.
    sim().stats(AdNetwork::AdMob) = {};
    BannerView banner(ads(), kTestBanner, AdSize::smartBanner(), AdPosition::Top);
    banner.onAdLoaded().subscribe(*l, [this] { l->note("loaded"); });
    if (showFirst) {
      banner.show();
      EXPECT_TRUE(sim().banners().empty()) << "nothing to show before the load";
    }
    banner.loadAd({{"game"}});
    stepSeconds(1);
    EXPECT_EQ(logLines().back(), "loaded [worker]");
    // A show made before the load is remembered: the banner then comes up with the load and
    // already counts one impression. Without it the load leaves the count at 0.
    EXPECT_EQ(banner.onScreen(), showFirst);
    EXPECT_EQ(sim().banners().size(), showFirst ? 1u : 0u) << "a load alone shows nothing";
    EXPECT_EQ(sim().stats(AdNetwork::AdMob).bannersShown, showFirst ? 1 : 0);
    // In the first pass this is the first impression, 0 to 1; in the second the banner is already
    // up and the count has to stay at 1.
    banner.show();
    ASSERT_EQ(sim().banners().size(), 1u);
    EXPECT_TRUE(sim().banners()[0].testMark);
    EXPECT_EQ(sim().banners()[0].position, "top");
    EXPECT_EQ(sim().stats(AdNetwork::AdMob).bannersShown, 1) << "shown again while on screen";
    banner.hide();
    EXPECT_TRUE(sim().banners().empty());
    // Needs no new load after hide, but counts as a new impression, 1 to 2.
    banner.show();
    EXPECT_EQ(sim().banners().size(), 1u);
    EXPECT_EQ(sim().stats(AdNetwork::AdMob).bannersShown, 2);
    banner.destroy();
    EXPECT_TRUE(sim().banners().empty());
    banner.show();
    EXPECT_TRUE(sim().banners().empty()) << "a destroyed banner stays away";
  }
}

TEST_F(AdMobTest, ANoFillReportsTheNetworksCodeAndTheConfiguredMessage) {
  // Sets the message but no code, so the 3 expected below is the network's own answer for a
  // request without fill.
  rule(R"({"network": "AdMob", "format": "interstitial", "fill": false, "errorMessage": "gone"})");
  InterstitialAd ad(ads(), "unit");
  ad.onAdFailedToLoad().subscribe(*l, [this](const LoadAdError& e) {
    l->note("failed " + std::to_string(e.code) + " " + e.message);
  });
  ad.loadAd({});
  stepSeconds(1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"failed 3 gone [worker]"});
  EXPECT_FALSE(ad.isLoaded());
}

TEST_F(AdMobTest, AnInterstitialShowsOnceOpensAndClosesOnItsCloseButton) {
  rule(R"({"countdown": 1})");
  InterstitialAd ad(ads(), "unit");
  ad.onAdOpening().subscribe(*l, [this] { l->note("opening"); });
  ad.onAdClosed().subscribe(*l, [this] { l->note("closed"); });
  ad.show();  // nothing loaded: nothing happens
  EXPECT_EQ(sim().shownAd(), nullptr);
  ad.loadAd({});
  stepSeconds(1);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  // The load is used up as soon as the show starts, not when the ad closes.
  EXPECT_FALSE(ad.isLoaded());
  ASSERT_NE(sim().shownAd(), nullptr);
  EXPECT_FALSE(sim().shownAd()->testMark);
  // Just past the 1 second countdown, before which a tap on the close button would not close the
  // ad.
  stepSeconds(1.1);
  tapClose();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"opening [worker]", "closed [worker]"}));
  EXPECT_EQ(sim().stats(AdNetwork::AdMob).shown, 1);
}

TEST_F(AdMobTest, ARewardedAdGrantsItsRewardOnlyWhenItRunsToItsEnd) {
  struct Case {
    const char* rule;
    std::vector<std::string> heard;
  };
  // The first ad runs to its end, and its reward comes between opening and closing. A skipped ad
  // opens and closes without one, "reward": false withholds it even after a full run, and a failed
  // show raises neither opening nor closed.
  const Case cases[] = {
      {R"({"countdown": 0, "autoClose": true})",
       {"opening [worker]", "reward 10 coins [worker]", "closed [worker]"}},
      {R"({"show": "skip", "autoClose": true})", {"opening [worker]", "closed [worker]"}},
      {R"({"reward": false, "countdown": 0, "autoClose": true})",
       {"opening [worker]", "closed [worker]"}},
      {R"({"show": "fail", "errorMessage": "player broke"})", {"failed player broke [worker]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Rules add up, so the "show": "skip" of the second case would otherwise still hold in the
    // third.
    sim().config().clear();
    rule(c.rule);
    RewardedAd ad(ads(), "r");
    ad.onAdOpening().subscribe(*l, [this] { l->note("opening"); });
    ad.onAdClosed().subscribe(*l, [this] { l->note("closed"); });
    ad.onUserEarnedReward().subscribe(*l, [this](const admob::Reward& r) {
      l->note("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    ad.onAdFailedToShow().subscribe(*l,
                                    [this](const AdError& e) { l->note("failed " + e.message); });
    ad.loadAd({});
    stepSeconds(1);
    // Drops whatever the load noted, so that the comparison covers the show alone.
    world.log().clear();
    ad.show();
    stepFrames(5);
    EXPECT_EQ(logLines(), c.heard);
    EXPECT_EQ(sim().shownAd(), nullptr);
  }
}

TEST_F(AdMobTest, AnAppOpenAdComesToItsLoadCallbackAndReportsItsShow) {
  rule(R"({"countdown": 0, "autoClose": true})");
  std::shared_ptr<AppOpenAd> loaded;
  AppOpenAd::load(ads(), *l, "ca-app-pub-3940256099942544/3419835294",
                  ScreenOrientation::LandscapeLeft, {},
                  [&](std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error) {
                    EXPECT_FALSE(error);
                    loaded = std::move(ad);
                  });
  stepSeconds(1);
  // Stops the test here if the load gave no ad, since everything below goes through this pointer.
  ASSERT_TRUE(loaded);
  loaded->onAdDidPresentFullScreenContent().subscribe(*l, [this] { l->note("presented"); });
  loaded->onAdDidRecordImpression().subscribe(*l, [this] { l->note("impression"); });
  loaded->onPaidEvent().subscribe(*l, [this](const AdValue& v) {
    l->note("paid " + v.currencyCode + " " + std::to_string(v.value));
  });
  loaded->onAdDidDismissFullScreenContent().subscribe(*l, [this] { l->note("dismissed"); });
  loaded->onAdFailedToPresentFullScreenContent().subscribe(
      *l, [this](const AdError& e) { l->note("failed " + e.message); });
  loaded->show();
  stepFrames(3);
  loaded->show();  // good for one show only
  stepFrames(2);
  // The second show adds only the failure line: no further presented, impression or paid event.
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"presented [worker]", "impression [worker]",
                                      "paid USD 1500 [worker]", "dismissed [worker]",
                                      "failed The ad has already been shown [worker]"}));
}

TEST_F(AdMobTest, TheAppStateFollowsTheDevicesFocusOnTheWorkerThread) {
  ads().appStateChanged().subscribe(*l, [this](AppState s) { l->note(appStateName(s)); });
  stepFrames(1);
  // Each change of focus gets a frame of its own, so its event is in before the next change.
  world.device().raiseFocus(false);
  stepFrames(1);
  world.device().raiseFocus(true);
  stepFrames(1);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Background [worker]", "Foreground [worker]"}));
}

}  // namespace
}  // namespace test
