// The banner orchestrator and its three adapters on an ad object, over the simulated networks:
// which banner shows and hides, the AdMob view's replacement, the first timed show, the Orvia
// reload chain and handlers that outlive their scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/banner/AdCallScriptBannerAll.h"
#include "ads/banner/AdmobAddBannerCall.h"
#include "ads/banner/AppLovinAddBannerCall.h"
#include "ads/banner/OrviaAddBannerCall.h"
#include "ads/common/AddsIdsAll.h"
#include "ads/common/TestModesAllNetworks.h"
#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/gui/Gui.h"

namespace test {
namespace {

using engine::ads::AdNetwork;
using engine::ads::applovin::MaxSdk;
using engine::ads::orvia::Orvia;

// Starts the Orvia library, as the interstitial adapter does in the game.
class OrviaStarter : public engine::Behaviour, public engine::ads::orvia::InitializationListener {
 public:
  void onInitializationComplete() override {}
  void onInitializationFailed(engine::ads::orvia::InitializationError /*error*/,
                              const std::string& /*message*/) override {}
};

constexpr int kStart = 0;
constexpr int kMenu = 1;
constexpr int kEmpty = 2;

class BannerMediationTest : public AdFixture {
 protected:
  void SetUp() override { world.screen().setSize(1280, 800); }

  // Scenes 0 (start) and 1 (menu) hold the ad object when `adObjectIn` names them; scene 2 is
  // empty. The ad object here is not kept across loads.
  void launch(int adObjectIn) {
    engine::BuildList list;
    for (const char* name : {"Start", "Menu", "Empty"}) {
      const int index = list.size();
      list.add(name, [adObjectIn, index](engine::World& w) {
        if (index == adObjectIn) {
          buildAdObject(w);
        }
      });
    }
    world.setBuildList(std::move(list));
    ASSERT_TRUE(world.start(adObjectIn));
    stepFrames(1);
  }
  static void buildAdObject(engine::World& w) {
    engine::SceneObject& holder = w.createObject("AdCallScriptHolder");
    auto& ids = holder.addComponent<AddsIdsAll>();
    ids.OrviaBannerPlacementID = "Banner_Android";
    holder.addComponent<TestModesAllNetworks>();
    holder.addComponent<AdCallScriptBannerAll>();
    engine::SceneObject& adapters = w.createObject("BannerAdapters");
    adapters.transform().setParent(&holder.transform(), false);
    adapters.addComponent<AdmobAddBannerCall>();
    adapters.addComponent<AppLovinAddBannerCall>();
    adapters.addComponent<OrviaAddBannerCall>();
  }
  void startLibraries() {
    Orvia::of(world).initialize("5512873", true,
                                spawn("OrviaStarter").addComponent<OrviaStarter>());
    MaxSdk::of(world).initializeSdk();
    stepSeconds(1);
  }
  void loadAll() {
    admob().LoadBannerAdmob();
    appLovin().LoadAppLovinBanner();
    orvia().LoadOrviaBanner();
  }
  void fails(const char* network) {
    rule(std::string(R"({"format": "banner", "fill": false, "network": ")") + network + "\"}");
  }

  AdCallScriptBannerAll& banners() { return *world.findComponent<AdCallScriptBannerAll>(); }
  AdmobAddBannerCall& admob() { return *world.findComponent<AdmobAddBannerCall>(); }
  AppLovinAddBannerCall& appLovin() { return *world.findComponent<AppLovinAddBannerCall>(); }
  OrviaAddBannerCall& orvia() { return *world.findComponent<OrviaAddBannerCall>(); }

  // The networks whose banners are on screen, in the order they came on.
  std::vector<std::string> onScreen() {
    std::vector<std::string> names;
    for (const auto& b : sim().banners()) {
      names.emplace_back(engine::ads::networkName(b.network));
    }
    return names;
  }
  long count(const std::string& line) {
    return std::count(logLines().begin(), logLines().end(), line);
  }
};

std::string caseName(const char* what) {
  std::string name = what;
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
  return name;
}

struct LoadedCase {
  const char* what;
  bool admob, appLovin, orvia;  // whose banner loads
  std::vector<std::string> shown;
};

class WhichBannerTest : public BannerMediationTest,
                        public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(WhichBannerTest, ShowTakesTheFirstLoadedInOrderAndHideTakesEveryLoadedOne) {
  const LoadedCase& c = GetParam();
  launch(kMenu);
  if (!c.admob) {
    fails("AdMob");
  }
  if (!c.appLovin) {
    fails("AppLovin");
  }
  if (!c.orvia) {
    fails("Orvia");
  }
  startLibraries();
  loadAll();
  stepSeconds(1);
  EXPECT_EQ(admob().isBannerLoadedAdmob, c.admob);
  EXPECT_EQ(appLovin().isBannerLoadedAppLovin, c.appLovin);
  EXPECT_EQ(orvia().isBannerLoadedOrvia, c.orvia);
  // A loaded AdMob banner starts hidden; the others wait to be shown.
  EXPECT_TRUE(onScreen().empty());

  banners().ShowAllBannerAds();
  EXPECT_EQ(onScreen(), c.shown);

  // Every loaded banner on screen, then one hide for all.
  if (c.appLovin) {
    appLovin().ShowAppLovinBanner();
  }
  if (c.orvia) {
    orvia().ShowOrviaBanner();
  }
  banners().HideAllBannerAds();
  EXPECT_TRUE(onScreen().empty());
  // Showing and hiding leave the flags alone.
  EXPECT_EQ(admob().isBannerLoadedAdmob, c.admob);
  EXPECT_EQ(appLovin().isBannerLoadedAppLovin, c.appLovin);
  EXPECT_EQ(orvia().isBannerLoadedOrvia, c.orvia);
}

INSTANTIATE_TEST_SUITE_P(
    Loaded, WhichBannerTest,
    ::testing::Values(LoadedCase{"none", false, false, false, {}},
                      LoadedCase{"only AdMob", true, false, false, {"AdMob"}},
                      LoadedCase{"only AppLovin MAX", false, true, false, {"AppLovin"}},
                      LoadedCase{"only Orvia", false, false, true, {"Orvia"}},
                      LoadedCase{"AdMob and Orvia", true, false, true, {"AdMob"}},
                      LoadedCase{"AppLovin MAX and Orvia", false, true, true, {"AppLovin"}},
                      LoadedCase{"all three", true, true, true, {"AdMob"}}),
    [](const auto& p) { return caseName(p.param.what); });

struct ReplaceCase {
  const char* what;
  bool secondFills;
};

class ReplaceViewTest : public BannerMediationTest,
                        public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceViewTest, AnotherRequestDestroysTheOldViewAndKeepsTheFlagUntilTheNewReports) {
  launch(kMenu);
  admob().RequestBanner();
  stepSeconds(1);
  ASSERT_TRUE(admob().isBannerLoadedAdmob);
  admob().ShowBannerAdmob();
  ASSERT_EQ(onScreen(), std::vector<std::string>{"AdMob"});
  if (!GetParam().secondFills) {
    fails("AdMob");
  }

  admob().RequestBanner();
  EXPECT_TRUE(onScreen().empty()) << "the old view is gone with its banner";
  stepSeconds(0.25);  // the network answers after 0.5 s
  EXPECT_TRUE(admob().isBannerLoadedAdmob);
  stepSeconds(0.5);
  EXPECT_EQ(admob().isBannerLoadedAdmob, GetParam().secondFills);
  EXPECT_EQ(count("HandleAdLoaded event received"), GetParam().secondFills ? 2 : 1);
  EXPECT_EQ(count("HandleFailedToReceiveAd event received with message: "),
            GetParam().secondFills ? 0 : 1);
  EXPECT_TRUE(onScreen().empty()) << "a fresh banner starts hidden";
}

INSTANTIATE_TEST_SUITE_P(SecondView, ReplaceViewTest,
                         ::testing::Values(ReplaceCase{"the new view loads", true},
                                           ReplaceCase{"the new view fails", false}),
                         [](const auto& p) { return caseName(p.param.what); });

// The AdMob adapter hides a banner once it hears of its load, a frame or more after the
// library has it: a loaded banner must wait for a show, not come on screen in between.
TEST_F(BannerMediationTest, ALoadedAdmobBannerIsDrawnInNoFrameBeforeItIsShown) {
  launch(kMenu);
  const auto bannerDrawn = [this] {
    return engine::Gui::of(world).drawList().dump().find("AdMob banner") != std::string::npos;
  };
  admob().RequestBanner();
  for (int frame = 0; frame < 120 && !admob().isBannerLoadedAdmob; ++frame) {
    stepFrames(1);
    EXPECT_FALSE(bannerDrawn()) << "frame " << frame;
  }
  ASSERT_TRUE(admob().isBannerLoadedAdmob);
  stepFrames(2);
  EXPECT_FALSE(bannerDrawn());
  EXPECT_EQ(sim().stats(AdNetwork::AdMob).bannersShown, 0) << "a load is no impression";

  banners().ShowAllBannerAds();
  stepFrames(1);
  EXPECT_TRUE(bannerDrawn());
  EXPECT_EQ(sim().stats(AdNetwork::AdMob).bannersShown, 1);
}

struct FirstShowCase {
  const char* what;
  int scene;                   // where the ad object first becomes live
  bool startSceneLoadedAgain;  // the gate's notice right after
  bool shown;
};

class FirstShowTest : public BannerMediationTest,
                      public ::testing::WithParamInterface<FirstShowCase> {};

TEST_P(FirstShowTest, TheFirstBannerShowsFourSecondsAfterTheAdObjectIsLiveInTheStartScene) {
  const FirstShowCase& c = GetParam();
  launch(c.scene);
  if (c.startSceneLoadedAgain) {
    banners().startSceneLoadedAgain();
  }
  admob().LoadBannerAdmob();
  stepSeconds(3.9);
  EXPECT_TRUE(onScreen().empty());
  stepSeconds(0.2);
  EXPECT_EQ(onScreen(), c.shown ? std::vector<std::string>{"AdMob"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FirstShowTest,
    ::testing::Values(FirstShowCase{"live in the start scene", kStart, false, true},
                      FirstShowCase{"live in the menu scene", kMenu, false, false},
                      FirstShowCase{"told of the start scene loaded again", kMenu, true, true}),
    [](const auto& p) { return caseName(p.param.what); });

TEST_F(BannerMediationTest, AnOrviaPlacementThatAlwaysErrorsAsksAgainOncePerRoundTrip) {
  launch(kMenu);
  rule(R"({"network": "Orvia", "format": "banner", "fill": false, "errorMessage": "no banner",
           "latencyFrames": 3})");
  startLibraries();
  orvia().LoadOrviaBanner();
  const int requestedBefore = sim().stats(AdNetwork::Orvia).requested;
  for (int frame = 0; frame < 30; ++frame) {
    const long errorsBefore = count("Banner Error: no banner");
    stepFrames(1);
    // One request on its way at every moment, and at most one answer a frame.
    EXPECT_EQ(Orvia::of(world).loadsInFlight(), 1);
    EXPECT_LE(count("Banner Error: no banner") - errorsBefore, 1);
  }
  EXPECT_EQ(count("Banner Error: no banner"), 10);
  EXPECT_EQ(sim().stats(AdNetwork::Orvia).requested - requestedBefore, 10);
  EXPECT_FALSE(orvia().isBannerLoadedOrvia);
}

struct GoneCase {
  const char* what;
  int framesBeforeLeaving;  // after the loads, each network answering after 2 frames
  std::vector<std::string> heard;
};

class GoneTest : public BannerMediationTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneTest, EventsAfterTheAdaptersSceneIsGoneReachNobody) {
  const GoneCase& c = GetParam();
  launch(kMenu);
  startLibraries();
  rule(R"({"format": "banner", "latencyFrames": 2})");
  loadAll();
  stepFrames(c.framesBeforeLeaving);
  world.loadScene(kEmpty);
  stepSeconds(1);
  ASSERT_FALSE(world.findComponent<AdmobAddBannerCall>(true));
  const auto heard = [this] {
    std::vector<std::string> lines;
    for (const char* line :
         {"HandleAdLoaded event received", "Banner ad loaded", "Banner loaded"}) {
      if (count(line) > 0) {
        lines.push_back(line);
      }
    }
    return lines;
  };
  EXPECT_EQ(heard(), c.heard);
  EXPECT_EQ(MaxSdk::of(world).banner().onAdLoadedEvent.size(), 0u);
  // Later answers (the AppLovin library's own reload of a banner) reach nobody either.
  stepSeconds(MaxSdk::kBannerRetrySeconds + 1);
  EXPECT_EQ(heard(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, GoneTest,
    ::testing::Values(GoneCase{"before any answer", 0, {}},
                      // AdMob's answer came on its worker thread in the frame the scene went: the
                      // handler posted to the main thread finds its adapter gone. The others
                      // answered on the main thread while their adapters still lived.
                      GoneCase{
                          "in the frame of the answers", 1, {"Banner ad loaded", "Banner loaded"}}),
    [](const auto& p) { return caseName(p.param.what); });

}  // namespace
}  // namespace test
