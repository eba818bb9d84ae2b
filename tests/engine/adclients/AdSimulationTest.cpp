/*
 * Tests the ad simulation itself and the promises shared by the client libraries built on it.
 * Requests are answered through deliver after a scripted delay, full-screen ads go up through
 * present, and events stop once the object owning their handler is gone. Time moves only as the
 * tests step frames, 60 to a second, so delays can be checked to the exact frame. Threads are told
 * apart by the "[worker]" mark in the log.
 */
#include <gtest/gtest.h>

#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/adclients/orvia/Orvia.h"

namespace test {
namespace {

using namespace engine::ads;

class AdSimulationTest : public AdFixture {};

// An Orvia load listener that notes its answers.
class OrviaLoads : public AdListener, public orvia::LoadListener {
 public:
  void onAdLoaded(const std::string& id) override { note("loaded " + id); }
  void onAdFailedToLoad(const std::string& id, orvia::LoadError e,
                        const std::string& message) override {
    note("failed " + id + " " + orvia::errorName(e) + " " + message);
  }
};

TEST_F(AdSimulationTest, AnswersArriveAfterTheirLatencyAndNeverInTheFrameThatAsked) {
  struct Case {
    const char* rule;
    int frames;  // after which the answer is in
  };
  // Half a second is 30 frames at 60 a second, and a latency of 0 still waits for the next frame.
  // A latencyFrames value is taken as the count itself.
  const Case cases[] = {
      {R"({"latency": 0})", 1},
      {R"({"latency": 0.5})", 30},
      {R"({"latencyFrames": 1})", 1},
      {R"({"latencyFrames": 4})", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    sim().config().clear();
    rule(c.rule);
    int heard = 0;
    sim().deliver(AdNetwork::Orvia, sim().ruleFor(AdNetwork::Orvia, AdFormat::Banner, ""),
                  [&] { ++heard; });
    EXPECT_EQ(heard, 0);
    // Stops one frame short, so an early answer is caught as well as a late one. For a count of 1
    // this steps nothing.
    stepFrames(c.frames - 1);
    EXPECT_EQ(heard, 0);
    stepFrames(1);
    EXPECT_EQ(heard, 1);
  }
}

TEST_F(AdSimulationTest, EachNetworkRaisesOnItsOwnThread) {
  AdListener& l = listener();
  stepFrames(1);
  admob::MobileAds::of(world).initialize(
      l, [&](const admob::InitializationStatus&) { l.note("AdMob started"); });
  applovin::MaxSdk& max = applovin::MaxSdk::of(world);
  // Subscribed before the library is started, so the event cannot be raised before there is a
  // handler.
  max.onSdkInitializedEvent().subscribe(
      l, [&](const applovin::SdkConfiguration&) { l.note("AppLovin started"); });
  max.initializeSdk();
  stepSeconds(1);
  // The AdMob handler runs on the worker thread and the AppLovin one on the main thread, so only
  // the first line carries the mark.
  EXPECT_EQ(linesStartingWith("AdMob"), std::vector<std::string>{"AdMob started [worker]"});
  EXPECT_EQ(linesStartingWith("AppLovin"), std::vector<std::string>{"AppLovin started"});
}

TEST_F(AdSimulationTest, PostedWorkRunsOnTheMainThreadAtTheNextFrameAndNotForAGoneOwner) {
  AdListener& stays = listener("stays");
  AdListener& goes = listener("goes");
  stepFrames(1);
  admob::MobileAds& ads = admob::MobileAds::of(world);
  ads.initialize(stays, [&](const admob::InitializationStatus&) {
    stays.note("init");
    ads.mainThread().post(stays, [&] { stays.note("continued"); });
    ads.mainThread().post(goes, [&] { goes.note("continued too"); });
  });
  // The first round runs through with both owners alive, and its lines are then cleared; only the
  // second round is checked.
  stepSeconds(1);
  world.log().clear();
  ads.initialize(stays, [&](const admob::InitializationStatus&) {
    ads.mainThread().post(stays, [&] { stays.note("second"); });
    // The handler refers to a component that is destroyed before it is due, so the owner passed to
    // post is what keeps it from running on a dead object.
    ads.mainThread().post(goes, [&] { goes.note("second too"); });
  });
  // Destroy one owner between the post and the next frame, when the posts run.
  for (int i = 0; i < 120 && ads.mainThread().waiting() == 0; ++i) {
    stepFrames(1);
  }
  // Both posts must be waiting here, otherwise the missing line below could simply mean that the
  // second was never made.
  ASSERT_EQ(ads.mainThread().waiting(), 2u);
  world.destroyNow(goes.object());
  stepFrames(1);
  // The line has no "[worker]", which shows that the work moved from the worker thread to the main
  // one.
  EXPECT_EQ(logLines(), std::vector<std::string>{"second"});
}

TEST_F(AdSimulationTest, EventsNeverReachAHandlerWhoseBehaviourIsGone) {
  // One case per way a library holds a handler: an ad object's event (AdMob), a process-wide
  // event list (AppLovin MAX), a listener (Orvia).
  // The AdMob ad outlives its handler's owner; only the owner's end stops the event.
  std::unique_ptr<admob::InterstitialAd> ad;
  const std::function<void(engine::World&, AdListener&)> subscribers[] = {
      [&ad](engine::World& w, AdListener& l) {
        ad = std::make_unique<admob::InterstitialAd>(admob::MobileAds::of(w), "u");
        ad->onAdLoaded().subscribe(l, [&l] { l.note("heard"); });
        ad->loadAd({});
      },
      [](engine::World& w, AdListener& l) {
        applovin::MaxSdk& max = applovin::MaxSdk::of(w);
        max.interstitial().onAdLoadFailedEvent.subscribe(
            l, [&l](const std::string&, const applovin::ErrorInfo&) { l.note("heard"); });
        max.loadInterstitial("u");
      },
      [](engine::World& w, AdListener& l) {
        // Added to the same object as the listener, so destroying that object ends this load
        // listener too.
        auto& loads = l.object().addComponent<OrviaLoads>();
        orvia::Orvia::of(w).load("u", loads);
      },
  };
  for (const auto& subscribe : subscribers) {
    AdListener& l = listener();
    stepFrames(1);
    world.log().clear();
    subscribe(world, l);
    // Destroyed in the frame that made the request, before an answer can arrive, since answers
    // never come in the asking frame.
    world.destroyNow(l.object());
    stepSeconds(1);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
  }
}

TEST_F(AdSimulationTest, AShownAdSuspendsInputUntilItsCloseButtonIsTappedAfterTheCountdown) {
  world.screen().setSize(1280, 800);
  rule(R"({"countdown": 2})");
  bool closedCompleted = false;
  int closes = 0;
  // The ad is marked as a test, which gives the title its "(test ad)", counts down 2 seconds and
  // cannot be skipped. The false after the braces turns automatic closing off, so it waits for a
  // tap.
  ASSERT_TRUE(sim().present({AdNetwork::Orvia, AdFormat::Interstitial, "p", true, 2, false}, false,
                            [&](bool completed) {
                              ++closes;
                              closedCompleted = completed;
                            }));
  // Only one full-screen ad can be up at a time; a second is refused and the first stays.
  EXPECT_FALSE(sim().present({}, false, [](bool) {}));
  // Pressed while the ad is up: neither the key nor the finger may reach the game in the next
  // frame.
  world.input().setKey("Space", true);
  world.input().touchDown(1, {100, 100});
  stepFrames(1);
  EXPECT_FALSE(world.input().key("Space"));
  EXPECT_EQ(world.input().touchCount(), 0);
  ASSERT_NE(sim().shownAd(), nullptr);
  EXPECT_EQ(sim().shownAd()->title(), "Orvia interstitial (test ad)");

  tapClose();  // during the countdown: ignored
  ASSERT_NE(sim().shownAd(), nullptr);
  stepSeconds(2);
  EXPECT_TRUE(sim().shownAd()->canClose());
  tapClose();
  EXPECT_EQ(sim().shownAd(), nullptr);
  // Two taps were made, but the one during the countdown did not count, so the callback ran once.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(closedCompleted);
  EXPECT_FALSE(world.input().suspended());
  world.input().setKey("Space", true);
  stepFrames(1);
  EXPECT_TRUE(world.input().key("Space"));
}

TEST_F(AdSimulationTest, SkippableAdsCloseEarlyAsSkippedAndAutoCloseNeedsNoTap) {
  struct Case {
    bool skippable;
    bool autoClose;
    bool tap;
    int framesBeforeClosed;  // -1: still shown after 3 s
    bool completed;
  };
  const Case cases[] = {
      {true, false, true, 2, false},    // skipped by the tap
      {true, true, false, 1, false},    // a scripted skip
      {false, true, false, 120, true},  // runs its 2 s and closes
      {false, false, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skippable << c.autoClose << c.tap);
    // Empty until the ad has closed, which keeps "not closed yet" apart from "closed without
    // completing".
    std::optional<bool> result;
    ASSERT_TRUE(
        sim().present({AdNetwork::AdMob, AdFormat::Interstitial, "p", false, 2, c.skippable},
                      c.autoClose, [&](bool completed) { result = completed; }));
    int frames = 0;
    if (c.tap) {
      tapClose();
      // The tap itself is counted as two frames, which is the whole figure expected for the
      // skippable ad.
      frames = 2;
    }
    // Gives up after 180 frames, 3 seconds, a full second more than the countdown needs.
    while (!result && frames < 180) {
      stepFrames(1);
      ++frames;
    }
    // The ad that neither skips nor closes by itself is still up after its countdown, and goes
    // only when tapped. Its completed value in the table is not compared.
    if (c.framesBeforeClosed < 0) {
      EXPECT_FALSE(result);
      stepSeconds(1);
      tapClose();
      ASSERT_TRUE(result);
      continue;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(frames, c.framesBeforeClosed);
    EXPECT_EQ(*result, c.completed);
  }
}

TEST_F(AdSimulationTest, TheSummaryCountsPerNetwork) {
  rule(R"({"network": "Orvia", "fill": false})");
  AdListener& l = listener();
  auto& loads = l.object().addComponent<OrviaLoads>();
  stepFrames(1);
  orvia::Orvia::of(world).load("a", loads);
  orvia::Orvia::of(world).load("b", loads);
  stepSeconds(1);
  // The summary has a fixed place for each network, AdMob at 0 and Orvia at 2, and lists one that
  // had no requests with zeros. Both loads went unfilled, so each counts as requested and as
  // failed.
  EXPECT_EQ(sim().summary()[2],
            "Ads Orvia: requested 2, shown 0, banners shown 0, failed 2, rewarded 0");
  EXPECT_EQ(sim().summary()[0],
            "Ads AdMob: requested 0, shown 0, banners shown 0, failed 0, rewarded 0");
}

}  // namespace
}  // namespace test
