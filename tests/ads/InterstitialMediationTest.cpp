// The interstitial orchestrator and its three adapters on an ad object built in code, over the
// simulated networks: which network a request shows, the loaded flags, the retry rules, the
// offline start and the loading panel.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "ads/interstitial/AdCallScriptsInterstitialAll.h"
#include "ads/interstitial/AdmobAddInstertialCall.h"
#include "ads/interstitial/AppLovinAddInstertialCall.h"
#include "ads/interstitial/AsyncOperationProgressExample.h"
#include "ads/interstitial/OrviaAddInstertialCall.h"
#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/gui/Text.h"
#include "engine/scene/Device.h"

namespace test {
namespace {

using engine::ads::AdNetwork;

// The ad object as the start scene has it: identifiers, switches and the orchestrator on it,
// the adapters on a child.
class InterstitialFixture : public AdFixture {
 protected:
  void SetUp() override { world.screen().setSize(1280, 800); }

  // Builds the object but steps no frame, so a test can still set rules or switches before the
  // first step. Each call overwrites the pointers below, so a second ad object in the same test
  // needs the first one destroyed beforehand.
  void makeAdObject(bool isAmazon = false) {
    holder = &spawn("AdCallScriptHolder");
    ids = &holder->addComponent<AddsIdsAll>();
    ids->isAmazon = isAmazon;
    ids->OrviaGameID = "5512873";
    ids->OrviaInstertialPlacementID = "Interstitial_Android";
    modes = &holder->addComponent<TestModesAllNetworks>();
    orchestrator = &holder->addComponent<AdCallScriptsInterstitialAll>();
    engine::SceneObject& adapters = spawn("InterstitialAdapters", holder);
    admob = &adapters.addComponent<AdmobAddInstertialCall>();
    appLovin = &adapters.addComponent<AppLovinAddInstertialCall>();
    orvia = &adapters.addComponent<OrviaAddInstertialCall>();
  }
  // Every network of `fills` answers its interstitial loads; the others find no ad.
  void interstitialsFill(bool admobFills, bool appLovinFills, bool orviaFills) {
    // The two arrays pair up by index. With (true, false, false) the first pass writes {"format":
    // "interstitial", "network": "AdMob", "fill": true} and the other two get false. Each network
    // gets its own explicit rule, so a case never leans on the simulation's default.
    const char* names[] = {"AdMob", "AppLovin", "Orvia"};
    const bool fills[] = {admobFills, appLovinFills, orviaFills};
    for (int i = 0; i < 3; ++i) {
      rule(std::string(R"({"format": "interstitial", "network": ")") + names[i] + R"(", "fill": )" +
           (fills[i] ? "true" : "false") + "}");
    }
  }
  // Seeds the random generator so that the orchestrator's next draw is r.
  void nextDrawIs(int r) {
    // Tries seeds 1, 2, 3 and so on with a throwaway generator until one gives r as its first
    // draw, then seeds the world's generator with it. This holds only if the orchestrator's draw
    // is the next one taken from world.random(), so call it right before the request. An r that
    // range(0, 2) cannot give would keep the loop running.
    for (std::uint64_t seed = 1;; ++seed) {
      engine::Random probe(seed);
      if (probe.range(0, 2) == r) {
        world.random().setSeed(seed);
        return;
      }
    }
  }
  // An empty optional stands for no ad on screen, so tests can compare with std::nullopt instead
  // of checking a pointer.
  std::optional<AdNetwork> shownNetwork() {
    const engine::ads::ShownAd* ad = sim().shownAd();
    return ad != nullptr ? std::optional(ad->network) : std::nullopt;
  }
  // Sums the shows of all networks since the world began. It catches one request that shows two
  // ads, which shownNetwork cannot see because it reports a single ad.
  int shownTotal() {
    int n = 0;
    for (AdNetwork network : engine::ads::kAllNetworks) {
      n += sim().stats(network).shown;
    }
    return n;
  }

  // The world owns these objects and the pointers only observe them. They are null until
  // makeAdObject runs, and LoadedFlagsStaySetAfterAShow uses a null holder to recognise its first
  // pass.
  engine::SceneObject* holder = nullptr;
  AddsIdsAll* ids = nullptr;
  TestModesAllNetworks* modes = nullptr;
  AdCallScriptsInterstitialAll* orchestrator = nullptr;
  AdmobAddInstertialCall* admob = nullptr;
  AppLovinAddInstertialCall* appLovin = nullptr;
  OrviaAddInstertialCall* orvia = nullptr;
};

struct OrderCase {
  const char* what;
  bool isAmazon;
  bool admob, appLovin, orvia;  // whose interstitials load
  // The draw forced on the orchestrator through nextDrawIs, 0 or 1.
  int r;
  // Empty when the request should show nothing.
  std::optional<AdNetwork> shown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.what;
}

class NetworkOrderTest : public InterstitialFixture,
                         public ::testing::WithParamInterface<OrderCase> {};

TEST_P(NetworkOrderTest, ARequestShowsTheFirstLoadedNetworkOfTheDrawnOrder) {
  const OrderCase& c = GetParam();
  // The rules go in before the ad object exists, so the very first loads already follow them.
  interstitialsFill(c.admob, c.appLovin, c.orvia);
  makeAdObject(c.isAmazon);
  stepSeconds(3);
  // The flags are the precondition of the case: if a load went differently, the network shown
  // afterwards would prove nothing about the order, so the test stops here.
  ASSERT_EQ(admob->isAdmobAddloaded, c.admob);
  ASSERT_EQ(appLovin->isAppLovinAddloaded, c.appLovin);
  ASSERT_EQ(orvia->isOrviaAddloaded, c.orvia);

  // Seeded only after the start-up and the loads, so that no draw made during those three seconds
  // can use up the chosen value.
  nextDrawIs(c.r);
  orchestrator->ShowAllInterstitialAds();
  stepFrames(2);
  EXPECT_EQ(shownNetwork(), c.shown) << c.what;
  EXPECT_EQ(shownTotal(), c.shown ? 1 : 0) << c.what;
}

// Without isAmazon, r 0 lets Orvia beat both others and r 1 lets AdMob beat Orvia. With isAmazon,
// r 0 picks AdMob and r 1 AppLovin. The rows with a single loaded network show that networks
// without an ad are passed over: at r 0 Orvia would come first, yet AppLovin shows when it alone
// has loaded.
INSTANTIATE_TEST_SUITE_P(
    Orders, NetworkOrderTest,
    ::testing::Values(
        OrderCase{"only AppLovin, r 0", false, false, true, false, 0, AdNetwork::AppLovin},
        OrderCase{"only AppLovin, r 1", false, false, true, false, 1, AdNetwork::AppLovin},
        OrderCase{"AdMob and Orvia, r 0: Orvia first", false, true, false, true, 0,
                  AdNetwork::Orvia},
        OrderCase{"AdMob and Orvia, r 1: AdMob first", false, true, false, true, 1,
                  AdNetwork::AdMob},
        OrderCase{"all three, r 0", false, true, true, true, 0, AdNetwork::Orvia},
        OrderCase{"all three, Amazon, r 0: AdMob", true, true, true, true, 0, AdNetwork::AdMob},
        OrderCase{"all three, Amazon, r 1: AppLovin", true, true, true, true, 1,
                  AdNetwork::AppLovin},
        OrderCase{"Amazon with only Orvia: Orvia comes last, not never", true, false, false, true,
                  1, AdNetwork::Orvia},
        OrderCase{"nothing loaded: the request is dropped", false, false, false, false, 0,
                  std::nullopt}));

TEST_F(InterstitialFixture, WithoutIdentifiersOnItsObjectTheOrchestratorLogsAndShowsNothing) {
  engine::SceneObject& bare = spawn("bare");
  auto& lonely = bare.addComponent<AdCallScriptsInterstitialAll>();
  // Cleared after the component is added, so the exact comparison below covers only what the
  // request and the two frames after it write: one line and nothing else.
  world.log().clear();
  lonely.ShowAllInterstitialAds();
  stepFrames(2);
  EXPECT_EQ(shownTotal(), 0);
  EXPECT_EQ(logLines(), std::vector<std::string>{
                            "AdCallScriptsInterstitialAll on \"bare\": no AddsIdsAll found"});
}

// After a show each flag stays set while the next load runs; the AdMob adapter asks for its
// next ad only once the shown one closes, so a request in between picks AdMob and shows nothing.
TEST_F(InterstitialFixture, LoadedFlagsStaySetAfterAShow) {
  // All three passes share one world, so the show counts carry over from pass to pass; that is why
  // the checks below are relative to a count taken before the first show.
  for (AdNetwork network : engine::ads::kAllNetworks) {
    SCOPED_TRACE(engine::ads::networkName(network));
    const struct { AdNetwork network; } n{network};
    // Drops the previous pass's rules, which would otherwise still apply to the networks of this
    // one.
    sim().config().clear();
    rule(R"({"countdown": 1})");
    interstitialsFill(n.network == AdNetwork::AdMob, n.network == AdNetwork::AppLovin,
                      n.network == AdNetwork::Orvia);
    // From the second pass on, the previous ad object has to go first, or two sets of adapters
    // would load and show in the same world.
    if (holder != nullptr) {
      world.destroyNow(*holder);
    }
    makeAdObject();
    stepSeconds(3);
    // Reads the adapter's flag afresh at each call, so the same lambda serves before, during and
    // after the show.
    auto flag = [&] {
      return n.network == AdNetwork::AdMob      ? admob->isAdmobAddloaded
             : n.network == AdNetwork::AppLovin ? appLovin->isAppLovinAddloaded
                                                : orvia->isOrviaAddloaded;
    };
    ASSERT_TRUE(flag());
    const int before = sim().stats(n.network).shown;
    orchestrator->ShowAllInterstitialAds();
    stepFrames(2);
    EXPECT_EQ(shownNetwork(), n.network);
    EXPECT_TRUE(flag()) << "while shown";
    // Waits just past the countdown of 1 set above before the close is tapped.
    stepSeconds(1.1);
    tapClose();
    EXPECT_EQ(shownNetwork(), std::nullopt);
    EXPECT_TRUE(flag()) << "after the close, while the next one loads";
    // Only AdMob is put through this extra request. Its count must stay at before + 1, so that the
    // show after the next load brings every network to before + 2.
    if (n.network == AdNetwork::AdMob) {
      orchestrator->ShowAllInterstitialAds();
      stepFrames(2);
      EXPECT_EQ(shownNetwork(), std::nullopt) << "picked AdMob, whose next ad is not loaded yet";
      EXPECT_EQ(sim().stats(n.network).shown, before + 1);
    }
    // Gives the next load time to finish, AdMob's included, which began only at the close.
    stepSeconds(2);
    orchestrator->ShowAllInterstitialAds();
    stepFrames(2);
    EXPECT_EQ(shownNetwork(), n.network) << "the next ad has loaded";
    EXPECT_EQ(sim().stats(n.network).shown, before + 2);
    stepSeconds(1.1);
    tapClose();
  }
}

TEST_F(InterstitialFixture, AppLovinBacksOffTwoFourEightSecondsAndASuccessResetsTheWait) {
  rule(R"({"network": "AppLovin", "latency": 0.5})");
  rule(R"({"network": "AppLovin", "format": "interstitial", "fill": false})");
  makeAdObject();
  // The seconds of game time at which each load request went out.
  std::vector<double> requests;
  // Steps one frame at a time at 60 frames a second, so each request's time is known to within a
  // frame. It notices only requests sent during its own frames, and several in one frame are
  // recorded once.
  auto runFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const int before = sim().stats(AdNetwork::AppLovin).requested;
      stepFrames(1);
      if (sim().stats(AdNetwork::AppLovin).requested > before) {
        requests.push_back(world.time().timePrecise());
      }
    }
  };
  // Each request follows the last by the 0.5 s answer plus the wait: 0.5 + 0.5 + 2 = 3, then 3 +
  // 0.5 + 4 = 7.5, then 7.5 + 0.5 + 8 = 16. Stopping at 15.9 leaves room to change the rule before
  // the fourth request.
  runFor(15.9);  // requests at about 0.5, 3 and 7.5 s; the next is due at 16 s
  ASSERT_EQ(requests.size(), 3u);
  rule(R"({"network": "AppLovin", "format": "interstitial", "fill": true})");
  // Runs to about 16.9 s, which covers the request at 16 s and its successful answer at about 16.5
  // s.
  runFor(1);
  ASSERT_EQ(requests.size(), 4u);
  ASSERT_TRUE(appLovin->isAppLovinAddloaded);
  // Loads must fail again before the show is tried, because the failed show sends a new load at
  // once.
  rule(R"({"network": "AppLovin", "format": "interstitial", "fill": false})");
  rule(R"({"network": "AppLovin", "format": "interstitial", "show": "fail"})");
  const int beforeShow = sim().stats(AdNetwork::AppLovin).requested;
  appLovin->ShowApLovinInterstitial();  // fails to show, and loads again: that load fails
  ASSERT_EQ(sim().stats(AdNetwork::AppLovin).requested, beforeShow + 1);
  // This request went out inside the call above, between two runs of runFor, so it has to be
  // recorded by hand. It becomes requests[4], the start of the last gap checked.
  requests.push_back(world.time().timePrecise());
  // Long enough for the retry 2.5 s after the show. Had the wait not been reset, the retry would
  // come later than these 4 s and the size check would fail.
  runFor(4);
  ASSERT_GE(requests.size(), 6u);
  EXPECT_FALSE(appLovin->isAppLovinAddloaded);
  // Each gap is the 0.5 s answer plus the wait, to within a frame.
  const double expected[] = {2.5, 4.5, 8.5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 1.5 / 60) << "after failure " << i + 1;
  }
  // The show's reload (and the display failure's, which the library folds into it) fails once:
  // the wait starts again at 2 s.
  EXPECT_NEAR(requests[5] - requests[4], 2.5, 1.5 / 60);
}

class MediationDebuggerTest : public InterstitialFixture,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(MediationDebuggerTest, OpensOncePerStartUpWhenSwitchedOn) {
  makeAdObject();
  // Set after the adapters are built but before any frame is stepped, in time for AppLovin's
  // set-up to see it.
  modes->ApplovinMediationTest = GetParam();
  stepSeconds(3);
  EXPECT_EQ(engine::ads::applovin::MaxSdk::of(world).mediationDebuggerShown(), GetParam() ? 1 : 0);
  EXPECT_TRUE(appLovin->isAppLovinAddloaded) << "the interstitial set-up still follows";
}

INSTANTIATE_TEST_SUITE_P(Switch, MediationDebuggerTest, ::testing::Bool());

TEST_F(InterstitialFixture, OfflineAtSetUpNoNetworkStartsAndNothingIsShown) {
  engine::SceneObject& detail = spawn("TextInternetDetail");
  auto& text = detail.addComponent<engine::Text>();
  // Starts with a different text, so the check below proves that the notice was really written.
  text.text = "Switch on mobile data";
  // Must come before makeAdObject, because the adapters have to become live while the device is
  // offline.
  world.device().setReachability(engine::NetworkReachability::NotReachable);
  makeAdObject();
  stepSeconds(3);
  EXPECT_EQ(text.text, "No Internet Connection");
  EXPECT_FALSE(engine::ads::admob::MobileAds::of(world).initialized());
  EXPECT_FALSE(engine::ads::applovin::MaxSdk::of(world).isInitialized());
  EXPECT_FALSE(engine::ads::orvia::Orvia::of(world).isInitialized());
  // Back online later: an adapter that became live offline stays unstarted.
  world.device().setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The same three seconds in which an online ad object starts its libraries and loads in the
  // other tests.
  stepSeconds(3);
  EXPECT_FALSE(admob->isAdmobAddloaded || appLovin->isAppLovinAddloaded || orvia->isOrviaAddloaded);
  // Tries both draws, so that neither network order can show an ad.
  for (int r : {0, 1}) {
    nextDrawIs(r);
    orchestrator->ShowAllInterstitialAds();
    stepFrames(2);
  }
  EXPECT_EQ(shownTotal(), 0);
  // No show could also mean that loads were sent and failed; a request count of zero rules that
  // out.
  for (AdNetwork network : engine::ads::kAllNetworks) {
    EXPECT_EQ(sim().stats(network).requested, 0) << engine::ads::networkName(network);
  }
}

TEST_F(InterstitialFixture, OrviaLogsAFailedStartUpAndLoadsNothing) {
  // Error code 3 appears in the expected log line as AD_BLOCKER_DETECTED, with the rule's message
  // after it.
  rule(R"({"network": "Orvia", "startFails": true, "errorCode": 3, "errorMessage": "blocked"})");
  makeAdObject();
  stepSeconds(3);
  EXPECT_TRUE(
      world.log().contains("Orvia Ads Initialization Failed: AD_BLOCKER_DETECTED - blocked"));
  EXPECT_FALSE(world.log().contains("Orvia Ads initialization complete."));
  EXPECT_EQ(sim().stats(AdNetwork::Orvia).requested, 0);
  EXPECT_FALSE(orvia->isOrviaAddloaded);
}

TEST_F(InterstitialFixture, OrviaReloadsAtOnceAfterAFailureOneRequestPerRoundTrip) {
  rule(R"({"network": "Orvia", "latencyFrames": 10})");
  rule(R"({"network": "Orvia", "format": "interstitial", "fill": false, "errorCode": 5,
           "errorMessage": "slow"})");
  makeAdObject();
  // Made of the placement set by makeAdObject, the name for error code 5 and the rule's message,
  // so a change to any of them must be repeated here.
  const std::string failure = "Error loading Ad Unit: Interstitial_Android - TIMEOUT - slow";
  std::vector<int> failedAt;  // frames
  for (int frame = 0; frame < 300; ++frame) {
    const std::size_t before = world.log().count(failure);
    stepFrames(1);
    const std::size_t now = world.log().count(failure);
    ASSERT_LE(now - before, 1u) << "one answer at a time, frame " << frame;
    if (now > before) {
      failedAt.push_back(frame);
    }
    // A reload chain that doubled itself would show up here as a second load on its way.
    ASSERT_LE(engine::ads::orvia::Orvia::of(world).loadsInFlight(), 1) << frame;
  }
  // At 10 frames a round trip, 300 frames hold at most 30 failures; the margin of five leaves room
  // for the library's start-up.
  ASSERT_GE(failedAt.size(), 25u);
  for (std::size_t i = 1; i < failedAt.size(); ++i) {
    // Exactly 10 means the new request leaves in the frame of the failure; asking one frame later
    // would give 11.
    EXPECT_EQ(failedAt[i] - failedAt[i - 1], 10) << "the round trip, failure " << i;
  }
  EXPECT_FALSE(orvia->isOrviaAddloaded);
}

// A build list of three scenes; the ad object with its loading panel is kept across loads.
class LoadingPanelTest : public InterstitialFixture {
 protected:
  // The world starts before the ad object is built, so the object joins the running start scene,
  // at index 0. Menu is 1 and Level is 2, the indices the tests wait for.
  void SetUp() override {
    InterstitialFixture::SetUp();
    engine::BuildList build;
    build.add("Start", [](engine::World&) {});
    build.add("Menu", [](engine::World& w) { w.createObject("menu"); });
    build.add("Level", [](engine::World& w) { w.createObject("level"); });
    world.setBuildList(std::move(build));
    ASSERT_TRUE(world.start(0));
    makeAdObject();
    panelObject = &spawn("LoadingBarPanel", holder);
    panel = &panelObject->addComponent<AsyncOperationProgressExample>();
    // Differs from the "Level" that the first test asks for, so the active scene tells which of
    // the two loads won.
    panel->SceneName = "Menu";
    // Hidden before the first frame is stepped, so the panel's own load waits until the
    // orchestrator first shows it.
    panelObject->setActive(false);
    orchestrator->loadingBarPanel = engine::Ref<engine::SceneObject>(*panelObject);
    // Keeps the orchestrator and the panel alive through scene changes; the tests go on using both
    // pointers after a load.
    world.keepAcrossLoads(*holder);
    stepFrames(1);
  }
  // Seconds from now until the active scene is `index`; nothing if not within the limit.
  std::optional<double> secondsUntilScene(int index, double limit) {
    // Checks only after stepping, so the result is at least one frame. A limit of 6 allows 360
    // frames, after which the empty result fails the caller's ASSERT_TRUE.
    const double start = world.time().timePrecise();
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      stepFrames(1);
      if (world.activeSceneIndex() == index) {
        return world.time().timePrecise() - start;
      }
    }
    return std::nullopt;
  }

  engine::SceneObject* panelObject = nullptr;
  AsyncOperationProgressExample* panel = nullptr;
};

TEST_F(LoadingPanelTest, OnFirstUseTheNamedSceneReplacesTheCurrentOneNoEarlierThanItsWait) {
  world.log().clear();
  orchestrator->OpenNextSceneAsync("Level");
  EXPECT_TRUE(panelObject->activeSelf()) << "the panel shows at once";
  const std::optional<double> after = secondsUntilScene(2, 6);
  ASSERT_TRUE(after);
  // The lower bound proves that the scene waits on first use, the upper one that it does not wait
  // much longer.
  EXPECT_GE(*after, AsyncOperationProgressExample::kPlayAfterSeconds);
  EXPECT_LT(*after, AsyncOperationProgressExample::kPlayAfterSeconds + 0.1);
  // The panel's own load of "Menu" started too, a frame later; it ends with the old scene.
  EXPECT_EQ(world.log().count("Pro :0"), 2u);
  // Time in which the panel's load of "Menu" would replace the level if it had outlived the old
  // scene.
  stepSeconds(2);
  EXPECT_EQ(world.activeSceneIndex(), 2);
  EXPECT_TRUE(world.find("level"));
  EXPECT_FALSE(panelObject->activeSelf()) << "the panel hides once its scene is in";

  // Later uses wait only for the load itself.
  orchestrator->OpenNextSceneAsync("Menu");
  const std::optional<double> again = secondsUntilScene(1, 1);
  ASSERT_TRUE(again);
  EXPECT_LT(*again, 0.2);
}

TEST_F(LoadingPanelTest, ThePlainChangeLoadsAtTheEndOfTheFrame) {
  orchestrator->openNextSceneNormal("Level");
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 2);
  // An unknown name must leave the current scene in place and only write a log line.
  orchestrator->openNextSceneNormal("Nowhere");
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 2);
  EXPECT_TRUE(world.log().contains("Scene \"Nowhere\" is not in the build list"));
}

}  // namespace
}  // namespace test
