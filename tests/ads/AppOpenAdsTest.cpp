// The AdMob app-open ads of the interstitial adapter and of AppOpenAddScript: the 4-hour
// freshness by the device's clock, the reactions to the app's state, and AdMob's worker-thread
// events reaching the adapters' state only through the main-thread executor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/appopen/AppOpenAddScript.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "ads/interstitial/AdmobAddInstertialCall.h"
#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/core/DateTime.h"

namespace test {
namespace {

using engine::ads::AdNetwork;
using engine::ads::admob::MobileAds;

// Written when an app-open ad has arrived; loadFirstAdAt relies on it to know that the load was
// handled.
const std::string kLoaded = "App Open ad loaded. Please background the app and return.";

// The parse result is dereferenced unchecked, so the text must be a valid date and time.
engine::DateTime at(const char* text) {
  return *engine::DateTime::parse(text);
}

// Drives the adapter frame by frame, so that a test can stop between an event being posted and the
// main thread handling it. The clock is set in that gap, which decides the time the handler reads.
class AppOpenFixture : public AdFixture {
 protected:
  void SetUp() override {
    world.screen().setSize(1280, 800);
    // Interstitials stay quiet: only the app-open ads answer in these tests.
    rule(R"({"network": "AdMob", "format": "interstitial", "latency": 1000})");
  }
  // The ad object with the AdMob adapter, started.
  void makeAdapter(bool testAds = true) {
    // The ids and the test-ads flag sit on the holder before the adapter is added to its child
    // object.
    engine::SceneObject& holder = spawn("AdCallScriptHolder");
    ids = &holder.addComponent<AddsIdsAll>();
    ids->AdmobAdOpen = "ca-app-pub-1111111111111111/2222222222";
    holder.addComponent<TestModesAllNetworks>().isTestAdds = testAds;
    adapter = &spawn("InterstitialAdapters", &holder).addComponent<AdmobAddInstertialCall>();
  }
  MobileAds& ads() { return MobileAds::of(world); }
  std::size_t waiting() { return ads().mainThread().waiting(); }
  // Steps until the worker has posted something for the main thread, and stops before it runs.
  void stepUntilPosted(int limit = 600) {
    // The queue is checked before each step, so a post that already waits ends the loop without a
    // frame passing. The limit turns an event that never comes into a failure instead of an
    // endless loop.
    for (int i = 0; i < limit && waiting() == 0; ++i) {
      stepFrames(1);
    }
    ASSERT_GT(waiting(), 0u) << "nothing was posted";
  }
  // The app leaves and comes back; the device's clock reads `now` when the return is handled.
  void returnAt(const char* now) {
    // The return takes two steps: the frame after the focus change leaves the reaction in the
    // queue, and the last frame runs it with the new clock.
    world.device().raiseFocus(false);
    stepFrames(2);
    world.device().raiseFocus(true);
    stepFrames(1);
    ASSERT_GT(waiting(), 0u) << "the foreground reaction waits for the main thread";
    // The clock advances by one frame before the executor runs, as it did for the load.
    world.device().setLocalTime(at(now));
    stepFrames(1);
  }
  // The adapter's first app-open ad, loaded when the clock reads `now`.
  void loadFirstAdAt(const char* now) {
    // Two posts arrive in turn, and each needs one more frame to run: first the start-up's
    // continuation, which sets isAdmobInitialized, then the answer to the app-open request.
    // Setting the clock before the second one runs fixes the ad's load time.
    stepUntilPosted();  // the start-up's continuation
    stepFrames(1);
    ASSERT_TRUE(adapter->isAdmobInitialized);
    stepUntilPosted();  // the app-open answer
    world.device().setLocalTime(at(now));
    stepFrames(1);
    ASSERT_TRUE(world.log().contains(kLoaded));
  }
  int requested() { return sim().stats(AdNetwork::AdMob).requested; }

  AddsIdsAll* ids = nullptr;
  AdmobAddInstertialCall* adapter = nullptr;
};

struct FreshnessCase {
  const char* returnAt;
  bool shows;
};
// GoogleTest finds this overload by the argument's type and uses it to show the parameter in its
// messages.
void PrintTo(const FreshnessCase& c, std::ostream* os) {
  *os << "return at " << c.returnAt << (c.shows ? ": shows" : ": requests");
}

class AppOpenFreshnessTest : public AppOpenFixture,
                             public ::testing::WithParamInterface<FreshnessCase> {};

// The ad loads at 10:00 and stays fresh for four hours. A fresh ad is shown without a new request;
// an expired one is not shown, and exactly one request replaces it.
TEST_P(AppOpenFreshnessTest, AnAdLoadedAtTenShowsOnReturnsBeforeFourteenOnly) {
  const FreshnessCase& c = GetParam();
  makeAdapter();
  loadFirstAdAt("2026-12-23T10:00:00");
  // Taken after the first load, so that the comparison below counts only what the return causes.
  const int before = requested();
  world.log().clear();
  returnAt(c.returnAt);
  const engine::ads::ShownAd* shown = sim().shownAd();
  if (c.shows) {
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->format, engine::ads::AdFormat::AppOpen);
    // This differs from the id that makeAdapter puts in AdmobAdOpen, so the check also proves that
    // test mode does not use that id.
    EXPECT_EQ(shown->placement, "ca-app-pub-3940256099942544/3419835294");
    EXPECT_EQ(requested(), before);
    EXPECT_FALSE(adapter->IsAppOpenAdAvailable()) << "showing";
  } else {
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(requested(), before + 1);
    EXPECT_TRUE(world.log().contains("Requesting App Open ad."));
  }
}

// 13:59 and 14:00 sit on either side of the limit: 3 h 59 min is fresh, exactly 4 h is not. The
// last case has an earlier time of day than the load but is 23 h old, so it fails if the date is
// ignored.
INSTANTIATE_TEST_SUITE_P(Clock, AppOpenFreshnessTest,
                         ::testing::Values(FreshnessCase{"2026-12-23T10:30:00", true},
                                           FreshnessCase{"2026-12-23T13:59:00", true},
                                           FreshnessCase{"2026-12-23T14:00:00", false},
                                           FreshnessCase{"2026-12-24T09:00:00", false}));

TEST_F(AppOpenFixture, AShownAdIsDismissedAndTheNextReturnRequestsAgain) {
  rule(R"({"countdown": 1})");
  makeAdapter();
  loadFirstAdAt("2026-12-23T10:00:00");
  returnAt("2026-12-23T10:01:00");
  ASSERT_NE(sim().shownAd(), nullptr);
  // Goes just past the countdown of 1 set by the rule, before the close button is tapped.
  stepSeconds(1.1);
  tapClose();
  stepFrames(2);
  EXPECT_TRUE(world.log().contains("App Open ad opened."));
  EXPECT_TRUE(world.log().contains("App Open ad recorded an impression."));
  EXPECT_TRUE(
      world.log().contains("App Open ad received a paid event. (currency: USD, value: 1500"));
  EXPECT_TRUE(world.log().contains("App Open ad dismissed."));
  EXPECT_FALSE(adapter->IsAppOpenAdAvailable());
  const int before = requested();
  // Only two minutes after the load, so the new request comes from the ad having been used up, not
  // from its age.
  returnAt("2026-12-23T10:02:00");
  EXPECT_EQ(sim().shownAd(), nullptr);
  EXPECT_EQ(requested(), before + 1);
}

// The load succeeds and only the presentation fails, so the ad must be dropped by the failure
// handler rather than by a dismissal.
TEST_F(AppOpenFixture, AnAdThatFailsToPresentIsLoggedAndDropped) {
  rule(R"({"format": "appOpen", "show": "fail", "errorMessage": "no surface"})");
  makeAdapter();
  loadFirstAdAt("2026-12-23T10:00:00");
  returnAt("2026-12-23T10:01:00");
  stepFrames(3);
  EXPECT_EQ(sim().shownAd(), nullptr);
  EXPECT_TRUE(world.log().contains("App Open ad failed to present with error: no surface"));
  EXPECT_FALSE(adapter->IsAppOpenAdAvailable()) << "no ad, and not showing";
  const int before = requested();
  returnAt("2026-12-23T10:02:00");
  EXPECT_EQ(requested(), before + 1) << "the next return asks for a new one";
}

TEST_F(AppOpenFixture, GoingToTheBackgroundOnlyLogsTheState) {
  makeAdapter();
  loadFirstAdAt("2026-12-23T10:00:00");
  const int before = requested();
  world.log().clear();
  world.device().raiseFocus(false);
  stepSeconds(1);
  // The log was cleared just before, so comparing the whole list also proves that nothing else was
  // written.
  EXPECT_EQ(logLines(), std::vector<std::string>{"App State is Background"});
  EXPECT_EQ(requested(), before);
  EXPECT_TRUE(adapter->IsAppOpenAdAvailable());
}

TEST_F(AppOpenFixture, BothBehavioursReactToOneReturnEachWithItsOwnAd) {
  makeAdapter();
  engine::SceneObject& other = spawn("AppOpen");
  other.addComponent<TestModesAllNetworks>();
  auto& script = other.addComponent<AppOpenAddScript>();
  loadFirstAdAt("2026-12-23T10:00:00");
  EXPECT_FALSE(script.IsAppOpenAdAvailable()) << "its first request waits for a return";
  world.log().clear();
  const int before = requested();
  returnAt("2026-12-23T10:01:00");
  // One line from each behaviour, as both listen to the same change of state.
  EXPECT_EQ(world.log().count("App State is Foreground"), 2u);
  ASSERT_NE(sim().shownAd(), nullptr) << "the adapter shows its ad";
  EXPECT_EQ(requested(), before + 1) << "the script asks for its own";
  EXPECT_EQ(world.log().count("Requesting App Open ad."), 0u) << "the script does not say so";
  stepSeconds(1);
  // The adapter's own load line was cleared above, so this one belongs to the script's ad.
  EXPECT_EQ(world.log().count(kLoaded), 1u);
  EXPECT_TRUE(script.IsAppOpenAdAvailable());
}

// Each ad unit gets its own error text, so the log tells which behaviour sent which request.
TEST_F(AppOpenFixture, WithTestAdsOffTheScriptAsksForUnusedAndTheAdapterForItsId) {
  rule(R"({"format": "appOpen", "fill": false, "errorMessage": "the build's id"})");
  rule(R"({"format": "appOpen", "placement": "unused", "fill": false,
           "errorMessage": "unknown ad unit"})");
  makeAdapter(false);
  engine::SceneObject& other = spawn("AppOpen");
  other.addComponent<TestModesAllNetworks>().isTestAdds = false;
  other.addComponent<AppOpenAddScript>();
  stepSeconds(2);
  EXPECT_TRUE(world.log().contains("App Open ad failed to load with error: the build's id"));
  // Drops the adapter's start-up failure, so that the counts below cover the return alone. Neither
  // behaviour holds an ad by then, so each asks once.
  world.log().clear();
  world.device().raiseFocus(false);
  stepFrames(2);
  world.device().raiseFocus(true);
  stepSeconds(2);
  EXPECT_EQ(world.log().count("App Open ad failed to load with error: unknown ad unit"), 1u);
  EXPECT_EQ(world.log().count("App Open ad failed to load with error: the build's id"), 1u);
}

// AdMob raises its events on a worker thread. Every adapter state they touch changes only once
// the main thread runs what the handlers posted, at the start of the next frame; what a gone
// behaviour posted is dropped.
class AdmobMainThreadTest : public AppOpenFixture {};

TEST_F(AdmobMainThreadTest, AnInterstitialLoadSetsTheFlagOnlyWhenTheMainThreadRunsThePost) {
  // Removes the fixture's rule that delays interstitials and delays the app-open ad instead, so
  // the next post after start-up is the interstitial's loaded event.
  sim().config().clear();
  rule(R"({"format": "appOpen", "latency": 1000})");
  makeAdapter();
  stepUntilPosted();  // the start-up's continuation, logged on the worker
  EXPECT_TRUE(world.log().contains("Initialization complete."));
  EXPECT_FALSE(adapter->isAdmobInitialized);
  stepFrames(1);
  EXPECT_TRUE(adapter->isAdmobInitialized);
  stepUntilPosted();  // the loaded event
  // The event has been raised and its post is waiting, yet neither the flag nor the log line may
  // appear before the next frame.
  EXPECT_FALSE(adapter->isAdmobAddloaded);
  EXPECT_FALSE(world.log().contains("HandleAdLoaded event received"));
  stepFrames(1);
  EXPECT_TRUE(adapter->isAdmobAddloaded);
  EXPECT_TRUE(world.log().contains("HandleAdLoaded event received"));
}

TEST_F(AdmobMainThreadTest, TheForegroundIsLoggedOnTheWorkerAndHandledOnTheMainThread) {
  makeAdapter();
  loadFirstAdAt("2026-12-23T10:00:00");
  world.device().raiseFocus(false);
  stepFrames(2);
  world.log().clear();
  world.device().raiseFocus(true);
  stepFrames(1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"App State is Foreground"});
  EXPECT_EQ(sim().shownAd(), nullptr);
  // The state is already logged, but the ad can show only after this single post runs in the next
  // frame.
  EXPECT_EQ(waiting(), 1u);
  stepFrames(1);
  EXPECT_NE(sim().shownAd(), nullptr);
}

TEST_F(AdmobMainThreadTest, WhatAGoneAdapterPostedIsDropped) {
  makeAdapter();
  stepUntilPosted();
  // The adapter goes while its start-up continuation is still queued. The queue must then empty
  // without running it, and since that continuation makes the first ad requests, the count stays
  // at 0.
  world.destroyNow(adapter->object());
  stepSeconds(2);
  EXPECT_EQ(waiting(), 0u);
  EXPECT_FALSE(world.log().contains("HandleAdLoaded event received"));
  EXPECT_EQ(requested(), 0) << "the start-up's continuation never ran";
}

}  // namespace
}  // namespace test
