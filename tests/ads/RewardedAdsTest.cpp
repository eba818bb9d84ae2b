/*
 * Checks how a request for a rewarded ad travels through a group of adapters and back: the
 * orchestrator hands it to an adapter, the simulated library shows an ad, and its events end in a
 * status text and, for a completed ad, in coins added to the stored counter. The fixture starts
 * the libraries first; makeGroup then builds the group, and watch steps time until the ad is over.
 * Outcomes are read from the store, its count of saves, the status texts and the log. Simulator
 * rules must be set before the load or show they are meant to govern.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "ads/rewarded/AdmobRewardedAdScriptLegacy.h"
#include "ads/rewarded/AppLovinRewardedAdScript.h"
#include "ads/rewarded/OrviaRewardedAdScript.h"
#include "ads/rewarded/RewardedAdCallScriptAll.h"
#include "ads/rewarded/RewardedAddsSettings.h"
#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/gui/Text.h"
#include "engine/store/Store.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::ads::AdNetwork;
using Value = engine::Store::Value;

constexpr const char* kPlacement = "Rewarded_Android";
constexpr const char* kAppLovinUnit = "rewarded-unit";
constexpr const char* kKey = "Coins";
constexpr const char* kLabel = "CoinsText";
constexpr const char* kStatusTexts[] = {"StatusAdmob", "StatusAppLovin", "StatusOrvia",
                                        "StatusRewardOneClick"};

// Starts the Orvia library, as the interstitial adapter does in the game.
class OrviaStarter : public engine::Behaviour, public engine::ads::orvia::InitializationListener {
 public:
  // Both callbacks stay empty because SetUp steps a fixed second after the start instead of
  // waiting to be told.
  void onInitializationComplete() override {}
  void onInitializationFailed(engine::ads::orvia::InitializationError /*error*/,
                              const std::string& /*message*/) override {}
};

// Which adapters the rewarded group carries.
enum Adapters : unsigned { kNone = 0, kOrvia = 1, kAdmob = 2, kAppLovin = 4, kAll = 7 };

// An aggregate, so makeGroup({kOrvia}) names the adapters and leaves the rest at the defaults:
// one-click off, integer mode. The order of the fields matters to those calls.
struct Group {
  unsigned adapters = kAll;
  bool oneClick = false;
  bool integerMode = true;
};

// An ad object with the identifiers, the three libraries started, the coin label and the four
// status texts (apart from the group, so that they outlive it), and a store kept in a file so
// that its saves can be counted. Shown ads count down 1 s and close by themselves.
class RewardedAdsTest : public AdFixture {
 protected:
  // The rule is set before a group exists, so the first loads and shows already follow it.
  // GameState is reset through static calls, not through the world, so both SetUp and TearDown do
  // it to keep one test's state out of the next.
  void SetUp() override {
    GameState::resetToProgramStart();
    world.screen().setSize(1280, 800);
    world.setStore(engine::Store::open(dir / "store.sqlite3", world.log()));
    engine::SceneObject& holder = spawn("AdCallScriptHolder");
    ids = &holder.addComponent<AddsIdsAll>();
    ids->OrviaRewardedPlacementID = kPlacement;
    ids->AppLovinRewardedID = kAppLovinUnit;
    holder.addComponent<TestModesAllNetworks>();
    engine::ads::orvia::Orvia::of(world).initialize("game", true,
                                                    holder.addComponent<OrviaStarter>());
    engine::ads::applovin::MaxSdk::of(world).initializeSdk();
    spawn(kLabel).addComponent<engine::Text>();
    for (const char* name : kStatusTexts) {
      spawn(name).addComponent<engine::Text>();
    }
    rule(R"({"countdown": 1, "autoClose": true})");
    // This second lets the library starts finish before a group asks for ads; what they log
    // meanwhile is cleared, so tests see their own lines.
    stepSeconds(1);
    world.log().clear();
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  // The group, live and with its first loads answered: 50 coins a reward in integer mode,
  // 2.5 in float mode.
  engine::SceneObject& makeGroup(const Group& g, double settleSeconds = 1) {
    // The settings are filled in before the first frame is stepped, so a component that reads them
    // in its first frame finds the test's values. With settleSeconds 0 the group is returned
    // before its first loads are answered.
    engine::SceneObject& o = spawn("RewardedGroup");
    orchestrator = &o.addComponent<RewardedAdCallScriptAll>();
    if ((g.adapters & kOrvia) != 0) {
      o.addComponent<OrviaRewardedAdScript>();
    }
    if ((g.adapters & kAdmob) != 0) {
      o.addComponent<AdmobRewardedAdScriptLegacy>();
    }
    if ((g.adapters & kAppLovin) != 0) {
      o.addComponent<AppLovinRewardedAdScript>();
    }
    settings = &o.addComponent<RewardedAddsSettings>();
    settings->DB_Key = kKey;
    settings->textObjName = kLabel;
    settings->IsRewardedValueInt = g.integerMode;
    settings->RewardedValueInt = 50;
    settings->RewardedValueFloat = 2.5f;
    settings->isRewardedAdsOneButtonClick = g.oneClick;
    stepSeconds(settleSeconds);
    return o;
  }
  // Long enough for a shown ad to run, close and have its events handled.
  void watch() { stepSeconds(2.5); }

  // The object and its Text must exist, since neither lookup is checked; SetUp spawns the label
  // and the status texts.
  std::string text(const std::string& name) {
    return world.find(name)->getComponent<engine::Text>()->text;
  }
  std::optional<Value> stored() { return world.store().get(kKey); }
  std::uint64_t saves() { return world.store().transactions(); }
  std::optional<AdNetwork> shownNetwork() {
    return sim().shownAd() != nullptr ? std::optional(sim().shownAd()->network) : std::nullopt;
  }
  // The status texts that say something, as "name: text".
  std::vector<std::string> statuses() {
    // An untouched text is empty and is left out, so comparing the whole list also proves that no
    // other status text says anything.
    std::vector<std::string> out;
    for (const char* name : kStatusTexts) {
      if (!text(name).empty()) {
        out.push_back(std::string(name) + ": " + text(name));
      }
    }
    return out;
  }

  TempDir dir;
  AddsIdsAll* ids = nullptr;
  // This and settings point into the group makeGroup built last; the scene owns them, so they must
  // not be used once that group is destroyed.
  RewardedAdCallScriptAll* orchestrator = nullptr;
  RewardedAddsSettings* settings = nullptr;
};

// ------------------------------------------------------------------ reward credit

struct OrviaOutcomeCase {
  const char* what;
  const char* rule;
  bool integerMode;
  Value before;
  Value after;
  std::uint64_t savesAdded;
  const char* status;
  const char* label;
  const char* logLine;
};
void PrintTo(const OrviaOutcomeCase& c, std::ostream* os) {
  *os << c.what;
}

class OrviaOutcomeTest : public RewardedAdsTest,
                         public ::testing::WithParamInterface<OrviaOutcomeCase> {};

// The counter is stored first, then the rule, then the group is made, so its ad is loaded under
// that rule and the settings find a counter and do not create one. The request and watch carry the
// ad to its end.
TEST_P(OrviaOutcomeTest, ACompletedAdCreditsTheSettingsAmountOnceAndOtherEndsCreditNothing) {
  const OrviaOutcomeCase& c = GetParam();
  std::visit(
      [this](auto v) {
        if constexpr (std::is_same_v<decltype(v), int>) {
          world.store().setInt(kKey, v);
        } else if constexpr (std::is_same_v<decltype(v), float>) {
          world.store().setFloat(kKey, v);
        }
      },
      c.before);
  world.store().save();
  rule(c.rule);
  makeGroup({kOrvia, false, c.integerMode});
  const std::uint64_t savesBefore = saves();

  orchestrator->ShowAllRewardedAdsRespectively();
  watch();

  // Comparing variants compares the type held too: an int 150 would not equal a float 150.
  EXPECT_EQ(stored(), std::optional(c.after)) << c.what;
  EXPECT_EQ(saves() - savesBefore, c.savesAdded) << c.what;
  EXPECT_EQ(statuses(), std::vector<std::string>{std::string("StatusOrvia: ") + c.status})
      << c.what;
  EXPECT_EQ(text(kLabel), c.label) << c.what;
  EXPECT_TRUE(world.log().contains(c.logLine)) << c.what;
}

// In the mixed rows the mode decides the type written back: a stored int 150 plus 2.5 becomes the
// float 152.5, while a stored float 102.5 plus 50 becomes the int 152, losing the half. At INT_MAX
// the sum is held at 2147483647 instead of overflowing; as the value does not change, savesAdded
// is 0 though the status still says rewarded.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OrviaOutcomeTest,
    ::testing::Values(
        OrviaOutcomeCase{"completed, integer mode: 50 on a stored 100", "{}", true, 100, 150, 1,
                         "User Rewarded", "150", "Orvia Ads Rewarded Ad Completed"},
        OrviaOutcomeCase{"skipped: nothing credited", R"({"network": "Orvia", "show": "skip"})",
                         true, 100, 100, 0, "User Skip", "100", "Ad Loaded: Rewarded_Android"},
        OrviaOutcomeCase{"failed to show: nothing credited",
                         R"({"network": "Orvia", "show": "fail", "errorMessage": "broken"})", true,
                         100, 100, 0, "User Failed", "100",
                         "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - broken"},
        OrviaOutcomeCase{"completed, float mode: 2.5 on a stored 100.0", "{}", false, 100.0f,
                         102.5f, 1, "User Rewarded", "102.5", "Orvia Ads Rewarded Ad Completed"},
        OrviaOutcomeCase{"float mode keeps the coins of a counter stored as an integer", "{}",
                         false, 150, 152.5f, 1, "User Rewarded", "152.5",
                         "Orvia Ads Rewarded Ad Completed"},
        OrviaOutcomeCase{"integer mode keeps the coins of a counter stored as a float", "{}", true,
                         102.5f, 152, 1, "User Rewarded", "152", "Orvia Ads Rewarded Ad Completed"},
        OrviaOutcomeCase{
            "a full integer counter stays at the top of its range (nothing new to save)", "{}",
            true, INT_MAX, INT_MAX, 0, "User Rewarded", "2147483647",
            "Orvia Ads Rewarded Ad Completed"}));

// The group has no adapters here: the counter is created while it starts, before any ad. Whether
// the key exists decides, not its value, so a stored 0 is not topped up to 100.
TEST_F(RewardedAdsTest, FirstRunCreatesTheCounterWith100AndLeavesAStoredOneAlone) {
  struct Case {
    const char* what;
    bool integerMode;
    std::optional<Value> before;
    Value after;
    const char* label;
  };
  const Case cases[] = {
      {"integer mode, no counter", true, std::nullopt, 100, "100"},
      {"float mode, no counter", false, std::nullopt, 100.0f, "100"},
      {"a stored 0 is left at 0", true, 0, 0, "0"},
      {"a stored float is left alone", false, 7.25f, 7.25f, "7.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.store().deleteKey(kKey);
    if (c.before) {
      std::visit(
          [this](auto v) {
            if constexpr (std::is_same_v<decltype(v), int>) {
              world.store().setInt(kKey, v);
            } else if constexpr (std::is_same_v<decltype(v), float>) {
              world.store().setFloat(kKey, v);
            }
          },
          *c.before);
    }
    world.store().save();
    const std::uint64_t savesBefore = saves();
    engine::SceneObject& group = makeGroup({kNone, true, c.integerMode});
    EXPECT_EQ(stored(), std::optional(c.after));
    // Creating the counter is one save; finding one costs none.
    EXPECT_EQ(saves() - savesBefore, c.before ? 0u : 1u);
    EXPECT_EQ(text(kLabel), c.label);
    EXPECT_TRUE(RewardedAddsSettings::isRewardedAdsOneButtonClickStatic);
    world.destroyNow(group);
    GameState::resetToProgramStart();
  }
}

TEST_F(RewardedAdsTest, WithoutTheCounterAtRewardTimeTheStatusSaysRewardedButNothingIsCredited) {
  makeGroup({kOrvia});
  // Deleted after makeGroup, because the group's start would create the counter again with 100.
  world.store().deleteKey(kKey);
  world.store().save();
  const std::uint64_t savesBefore = saves();
  orchestrator->ShowAllRewardedAdsRespectively();
  watch();
  EXPECT_EQ(statuses(), std::vector<std::string>{"StatusOrvia: User Rewarded"});
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_EQ(saves(), savesBefore);
}

TEST_F(RewardedAdsTest, AnAppLovinAdShownTwiceCreditsEachRewardOnce) {
  engine::SceneObject& group = makeGroup({kAppLovin});
  // Subscribing again (a scene button bound to it) must not make a reward count twice.
  group.getComponent<AppLovinRewardedAdScript>()->InitializeRewardedAds();
  // From the 100 created at the start, two rewards of 50 give 150 and then 200; a doubled
  // subscription would give 200 at the first.
  for (int expected : {150, 200}) {
    const std::uint64_t savesBefore = saves();
    orchestrator->ShowAllRewardedAdsRespectively();
    ASSERT_EQ(shownNetwork(), AdNetwork::AppLovin);
    watch();
    EXPECT_EQ(stored(), std::optional<Value>(expected));
    EXPECT_EQ(saves() - savesBefore, 1u);
    EXPECT_EQ(text(kLabel), std::to_string(expected));
  }
  EXPECT_EQ(statuses(), std::vector<std::string>{"StatusAppLovin: User Rewarded"});
  EXPECT_EQ(sim().stats(AdNetwork::AppLovin).rewarded, 2);
}

// The double lets integer mode be given more than an int holds: 1e12 is shown as 2147483647. In
// float mode 100.1f + 0.2f carries a rounding error and still reads 100.3, and -0.001 rounds to
// zero without a minus sign.
TEST(RewardedAddsSettingsText, FloatCoinsShowTwoDecimalsAtMostWithoutTrailingZeros) {
  struct Case {
    bool integerMode;
    double coins;
    const char* text;
  };
  const Case cases[] = {
      {true, 150, "150"},
      {false, 150, "150"},
      {false, 102.5, "102.5"},
      {false, 0.25, "0.25"},
      {false, 100.1f + 0.2f, "100.3"},
      {false, -0.001, "0"},
      {true, 1e12, "2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardedAddsSettings::coinsText(c.integerMode, c.coins), c.text) << c.coins;
  }
}

// ------------------------------------------------------------------ routing and one-click

struct RouteCase {
  const char* what;
  unsigned adapters;
  bool oneClick;
  std::vector<const char*> rules;
  std::optional<AdNetwork> shown;
  std::vector<std::string> statuses;
  // True in the rows where the request reaches an AdMob adapter with no ad loaded.
  bool notReadyLogged;
  int coins;
};
void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.what;
}

class RoutingTest : public RewardedAdsTest, public ::testing::WithParamInterface<RouteCase> {};

// The rules go in before makeGroup, since the first loads are answered there and a later fill rule
// would come too late to leave a network empty.
TEST_P(RoutingTest, TheFirstPresentAdapterGetsTheRequestAndOneClickPassesItOn) {
  const RouteCase& c = GetParam();
  for (const char* r : c.rules) {
    rule(r);
  }
  makeGroup({c.adapters, c.oneClick});
  world.log().clear();

  orchestrator->ShowAllRewardedAdsRespectively();
  // Read before watch, which lets the ad close and would leave nothing shown.
  EXPECT_EQ(shownNetwork(), c.shown) << c.what;
  watch();

  EXPECT_EQ(statuses(), c.statuses) << c.what;
  EXPECT_EQ(world.log().contains("Rewarded ad is not ready yet"), c.notReadyLogged) << c.what;
  EXPECT_EQ(stored(), std::optional<Value>(c.coins)) << c.what;
  EXPECT_EQ(world.log().contains("No Add Call Implemented. Put your functionality here"),
            c.adapters == kNone)
      << c.what;
}

constexpr const char* kOrviaNoFill = R"({"network": "Orvia", "fill": false})";
constexpr const char* kAdmobNoFill = R"({"network": "AdMob", "fill": false})";
constexpr const char* kAppLovinNoFill = R"({"network": "AppLovin", "fill": false})";

// With one-click on, a request moves past each adapter that has no ad: Orvia, then AdMob, then
// AppLovin MAX. With it off, the first adapter present keeps the request even when empty, so the
// counter stays at 100. The one-click outcomes of AdMob and AppLovin MAX go to
// StatusRewardOneClick. Texts are compared exactly, and AppLovin MAX's one-click text has a small
// r in "User rewarded".
INSTANTIATE_TEST_SUITE_P(
    Requests, RoutingTest,
    ::testing::Values(
        RouteCase{"all loaded: Orvia first",
                  kAll,
                  false,
                  {},
                  AdNetwork::Orvia,
                  {"StatusOrvia: User Rewarded"},
                  false,
                  150},
        RouteCase{"one-click, Orvia not loaded: AdMob shows, its outcome on the one-click text",
                  kAll,
                  true,
                  {kOrviaNoFill},
                  AdNetwork::AdMob,
                  {"StatusRewardOneClick: User Rewarded"},
                  false,
                  150},
        RouteCase{"one-click off, Orvia present but not loaded: nothing, though AdMob has one",
                  kAll,
                  false,
                  {kOrviaNoFill},
                  std::nullopt,
                  {},
                  false,
                  100},
        RouteCase{"one-click, Orvia and AdMob not loaded: AppLovin MAX shows",
                  kAll,
                  true,
                  {kOrviaNoFill, kAdmobNoFill},
                  AdNetwork::AppLovin,
                  {"StatusRewardOneClick: User rewarded"},
                  true,
                  150},
        RouteCase{"one-click, nothing loaded: the chain ends at AppLovin MAX",
                  kAll,
                  true,
                  {kOrviaNoFill, kAdmobNoFill, kAppLovinNoFill},
                  std::nullopt,
                  {"StatusRewardOneClick: User Fail"},
                  true,
                  100},
        RouteCase{"presence, not readiness: AdMob alone and not loaded shows nothing",
                  kAdmob | kAppLovin,
                  false,
                  {kAdmobNoFill},
                  std::nullopt,
                  {},
                  true,
                  100},
        RouteCase{"no Orvia adapter: AdMob is next",
                  kAdmob | kAppLovin,
                  false,
                  {},
                  AdNetwork::AdMob,
                  {"StatusAdmob: User Rewarded"},
                  false,
                  150},
        RouteCase{"AppLovin MAX alone",
                  kAppLovin,
                  false,
                  {},
                  AdNetwork::AppLovin,
                  {"StatusAppLovin: User Rewarded"},
                  false,
                  150},
        RouteCase{"no adapter: one log line", kNone, false, {}, std::nullopt, {}, false, 100}));

// Unlike the shared one-click request, these calls do not look for another adapter: AdMob has an
// ad ready, yet the first three calls show nothing.
TEST_F(RewardedAdsTest, TheSeparateButtonsReachOnlyTheirOwnAdapter) {
  makeGroup({kAdmob | kAppLovin});
  orchestrator->OrviaRewardedAddShow();  // no Orvia adapter: nothing
  orchestrator->ChartBoostRewardedAddShow();
  orchestrator->AdColonyRewardedAddShow();
  EXPECT_EQ(shownNetwork(), std::nullopt);
  orchestrator->AppLovinRewardedAddShow();
  EXPECT_EQ(shownNetwork(), AdNetwork::AppLovin);
}

TEST_F(RewardedAdsTest, OrviaCopiesItsPlacementOnceAndItsLoadedFlagOutlivesAShow) {
  makeGroup({kOrvia});
  ids->OrviaRewardedPlacementID = "Other_Rewarded";
  orchestrator->ShowAllRewardedAdsRespectively();
  ASSERT_NE(sim().shownAd(), nullptr);
  EXPECT_EQ(sim().shownAd()->placement, kPlacement);
  // The reload that follows the show is on its way, and the flag is still set: a second
  // request is tried, and the library answers that the placement is not ready.
  orchestrator->ShowAllRewardedAdsRespectively();
  // One frame is enough for the refusal to arrive while the first ad, with its 1 s countdown, is
  // still up.
  stepFrames(1);
  EXPECT_TRUE(world.log().contains(
      "Error showing Ad Unit Rewarded_Android: NOT_READY - Placement Rewarded_Android is not "
      "ready"));
  EXPECT_EQ(text("StatusOrvia"), "User Failed");
  watch();
  // The first ad's end overwrites the failure, and the 150 below shows that one reward was
  // credited for two requests.
  EXPECT_EQ(text("StatusOrvia"), "User Rewarded");
  EXPECT_EQ(stored(), std::optional<Value>(150));
}

// ------------------------------------------------------------------ AppLovin MAX back-off

TEST_F(RewardedAdsTest, AppLovinWaitsTwiceAsLongAfterEachFailureUpTo64SecondsAndASuccessResets) {
  rule(R"({"network": "AppLovin", "fill": false, "latencyFrames": 1})");
  // A shown ad stays up, so that its close does not load again meanwhile.
  rule(R"({"network": "AppLovin", "autoClose": false, "countdown": 1000})");
  const engine::ads::AdStats& stats = sim().stats(AdNetwork::AppLovin);
  std::vector<double> requestTimes;
  // Steps until requestTimes holds count entries in all, not count more. The cap of 18,000 frames
  // a call turns a retry that never comes into a failed comparison instead of an endless loop.
  auto runUntilRequests = [&](std::size_t count) {
    for (int frame = 0; frame < 300 * 60 && requestTimes.size() < count; ++frame) {
      const int before = stats.requested;
      stepFrames(1);
      if (stats.requested > before) {
        requestTimes.push_back(world.time().timePrecise());
      }
    }
  };
  auto gaps = [&] {
    std::vector<long> out;
    for (std::size_t i = 1; i < requestTimes.size(); ++i) {
      out.push_back(std::lround(requestTimes[i] - requestTimes[i - 1]));
    }
    return out;
  };
  // No settling here: the first request has to fall inside the counted frames, or the list would
  // begin with a later gap.
  makeGroup({kAppLovin, false, true}, 0);
  // Eight requests span 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, enough to see the doubling stop at
  // 64.
  runUntilRequests(8);
  EXPECT_EQ(gaps(), (std::vector<long>{2, 4, 8, 16, 32, 64, 64}));
  EXPECT_EQ(text("StatusAppLovin"), "User Fail");

  // The next load fills; after a show the load that follows fails, and waits 2 s again.
  rule(R"({"network": "AppLovin", "fill": true})");
  // The count is a total, so 9 waits for just one more request, the one that will fill.
  runUntilRequests(9);
  // The answer takes a frame; switching fill off before it arrived could fail this load too.
  stepFrames(2);
  rule(R"({"network": "AppLovin", "fill": false})");
  requestTimes.clear();
  const int before = stats.requested;
  orchestrator->ShowAllRewardedAdsRespectively();
  ASSERT_EQ(shownNetwork(), AdNetwork::AppLovin);
  ASSERT_EQ(stats.requested, before + 1);
  // The show has already made this request by the time it returns, so the loop would miss it and
  // its time is entered by hand.
  requestTimes.push_back(world.time().timePrecise());
  runUntilRequests(3);
  EXPECT_EQ(gaps(), (std::vector<long>{2, 4}));
}

// ------------------------------------------------------------------ lifetimes and threads

class GoneGroupTest : public RewardedAdsTest, public ::testing::WithParamInterface<Adapters> {};

TEST_P(GoneGroupTest, EventsAfterTheGroupsSceneIsGoneReachNobody) {
  engine::SceneObject& group = makeGroup({GetParam()});
  orchestrator->ShowAllRewardedAdsRespectively();
  ASSERT_NE(sim().shownAd(), nullptr);
  world.destroy(group);
  stepFrames(1);
  world.log().clear();
  const std::uint64_t savesBefore = saves();
  watch();
  // The process-wide AppLovin MAX lists still have the event: nobody hears it.
  engine::ads::applovin::MaxSdk::of(world).rewarded().onAdLoadFailedEvent.raise(
      kAppLovinUnit, engine::ads::applovin::ErrorInfo{});
  // Longer than the first back-off of 2 s, so a retry started by that failure would have had time
  // to run.
  stepSeconds(3);
  EXPECT_EQ(sim().shownAd(), nullptr);
  EXPECT_EQ(stored(), std::optional<Value>(100));
  EXPECT_EQ(saves(), savesBefore);
  EXPECT_EQ(statuses(), std::vector<std::string>{});
  EXPECT_EQ(logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Networks, GoneGroupTest, ::testing::Values(kOrvia, kAdmob, kAppLovin));

// Run under ThreadSanitizer too: AdMob raises its events on a worker thread.
class AdmobRewardedThreadTest : public RewardedAdsTest {
 protected:
  // The sink captures this fixture, so it is removed before the fixture's members are destroyed.
  void TearDown() override {
    world.log().setSink(nullptr);
    RewardedAdsTest::TearDown();
  }
  // Every log line with whether it was written on the main thread.
  void recordThreads() {
    world.log().setSink([this](const std::string& line) {
      // Lines can arrive from the main thread and from the worker, so the list is guarded.
      const std::lock_guard lock(mutex);
      lines.push_back({line, std::this_thread::get_id() == mainThread});
    });
  }
  std::mutex mutex;
  std::vector<std::pair<std::string, bool>> lines;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdmobRewardedThreadTest, HandlersChangeStateOnTheMainThreadAndCreditTheSettingsAmount) {
  recordThreads();
  makeGroup({kAdmob});
  orchestrator->ShowAllRewardedAdsRespectively();
  watch();
  // The order is part of the check: the reward is handled before the close, and the close before
  // the next load. A handler run on the worker would carry false and fail the comparison.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"HandleRewardedAdLoaded event received", true},
      {"HandleRewardedAdOpening event received", true},
      {"HandleRewardedAdRewarded event received for 10 coins", true},
      {"HandleRewardedAdClosed event received", true},
      // The next ad, made at the close.
      {"HandleRewardedAdLoaded event received", true}};
  EXPECT_EQ(lines, expected);
  // The library granted 10; the settings say 50.
  EXPECT_EQ(stored(), std::optional<Value>(150));
  EXPECT_EQ(statuses(), std::vector<std::string>{"StatusAdmob: User Rewarded"});
}

TEST_F(AdmobRewardedThreadTest, AHandlerPostedBeforeItsAdapterWentIsNotRun) {
  engine::SceneObject& group = makeGroup({kAdmob});
  orchestrator->ShowAllRewardedAdsRespectively();
  // One frame at a time, to stop as soon as the ad is down and before the posted handlers get
  // their turn.
  while (sim().shownAd() != nullptr) {
    stepFrames(1);
  }
  // The close ran on the worker in this frame and posted the reward and close handlers.
  ASSERT_GT(engine::ads::admob::MobileAds::of(world).mainThread().waiting(), 0u);
  // Uses destroyNow, because stepping a frame here would run the waiting handlers while the
  // adapter still lives.
  world.destroyNow(group);
  world.log().clear();
  stepFrames(2);
  EXPECT_EQ(logLines(), std::vector<std::string>{});
  EXPECT_EQ(stored(), std::optional<Value>(100));
}

// The handlers are called directly, so the texts and their order are fixed. The codes 3 and 0 do
// not appear in the log, just the messages. One status entry is left after both calls.
TEST_F(RewardedAdsTest, AdmobLogsTheTextsOfItsFailures) {
  engine::SceneObject& group = makeGroup({kAdmob});
  auto& admob = *group.getComponent<AdmobRewardedAdScriptLegacy>();
  world.log().clear();
  admob.HandleRewardedAdFailedToLoad({3, "No fill"});
  admob.HandleRewardedAdFailedToShow({0, "broken"});
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "HandleRewardedAdFailedToLoad event received with message: No fill",
                            "HandleRewardedAdFailedToShow event received with message: broken"}));
  EXPECT_EQ(statuses(), std::vector<std::string>{"StatusAdmob: User Failed"});
}

}  // namespace
}  // namespace test
