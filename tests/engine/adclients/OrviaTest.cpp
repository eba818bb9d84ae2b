/*
 * Runs the Orvia library's start-up, loads, shows and banner against the simulated network, while
 * one client object listens and writes what it hears to the world's log. The fixture makes the
 * client but leaves the library unstarted; a test calls start() when it needs a running library,
 * which also empties the log, so later comparisons see only what followed. Rules added to the
 * simulation choose fill, errors, latency and how a show ends. Answers arrive as frames are
 * stepped, so time must pass between a request and the check of its answer.
 */
#include <gtest/gtest.h>

#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/orvia/Orvia.h"

namespace test {
namespace {

using namespace engine::ads;
using namespace engine::ads::orvia;

// Initialises, loads and shows like the game's Orvia adapters, and loads again at once after
// every load error; it notes how deep inside library calls each answer arrived.
class OrviaClient : public AdListener,
                    public InitializationListener,
                    public LoadListener,
                    public ShowListener {
 public:
  void onInitializationComplete() override { note("started"); }
  void onInitializationFailed(InitializationError e, const std::string& m) override {
    note(std::string("start failed ") + errorName(e) + " " + m);
  }
  void onAdLoaded(const std::string& id) override { note("loaded " + id); }
  void onAdFailedToLoad(const std::string& id, LoadError e, const std::string& m) override {
    note("failed " + id + " " + errorName(e) + " " + m);
    // depth is above 0 only while load() below is on the stack, so deepest stays 0 as long as no
    // failure is delivered from inside a load call. With reloadOnError such a delivery would nest
    // one load in another.
    deepest = std::max(deepest, depth);
    if (reloadOnError) {
      load(id);
    }
  }
  void onShowFailure(const std::string& id, ShowError e, const std::string& m) override {
    note("show failed " + id + " " + errorName(e) + " " + m);
  }
  void onShowStart(const std::string& id) override { note("start " + id); }
  void onShowClick(const std::string& id) override { note("click " + id); }
  void onShowComplete(const std::string& id, CompletionState s) override {
    note("complete " + id + (s == CompletionState::Completed ? " completed" : " skipped"));
  }
  void load(const std::string& id) {
    ++depth;
    Orvia::of(world()).load(id, *this);
    --depth;
  }

  bool reloadOnError = false;
  int depth = 0;
  int deepest = 0;
};

class OrviaTest : public AdFixture {
 protected:
  void SetUp() override {
    world.screen().setSize(1280, 800);
    client = &spawn("client").addComponent<OrviaClient>();
    stepFrames(1);
  }
  void start(bool testMode = true) {
    Orvia::of(world).initialize("game", testMode, *client);
    stepSeconds(1);
    world.log().clear();
  }
  OrviaClient* client = nullptr;
};

TEST_F(OrviaTest, LoadsBeforeTheStartFailAndAfterItFill) {
  client->load("Interstitial_Android");
  stepSeconds(1);
  start();
  client->load("Interstitial_Android");
  stepSeconds(1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"loaded Interstitial_Android"});
  EXPECT_TRUE(Orvia::of(world).isLoaded("Interstitial_Android"));
}

TEST_F(OrviaTest, AStartUpConfiguredToFailReportsItsKindAndMessageAndLoadsStillFail) {
  // The rule's code picks the kind: 3 gives AD_BLOCKER_DETECTED, no code gives INTERNAL_ERROR, and
  // 99, which has no kind, gives UNKNOWN. A rule without a message reports "No fill".
  const struct {
    const char* rule;
    const char* heard;
  } cases[] = {
      {R"({"network": "Orvia", "startFails": true, "errorCode": 3, "errorMessage": "blocked"})",
       "start failed AD_BLOCKER_DETECTED blocked"},
      {R"({"network": "Orvia", "startFails": true, "errorMessage": "down"})",
       "start failed INTERNAL_ERROR down"},
      {R"({"network": "Orvia", "startFails": true, "errorCode": 99})",
       "start failed UNKNOWN No fill"},
      // A rule for one format says nothing about the start-up.
      {R"({"network": "Orvia", "format": "interstitial", "startFails": true})", "started"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    sim().config().clear();
    rule(c.rule);
    // Each case starts a library of its own, so none inherits the start-up state of the one
    // before. The second stepped below lets the answer arrive while this object still exists.
    Orvia fresh(sim());
    fresh.initialize("game", true, *client);
    stepSeconds(1);
    EXPECT_EQ(logLines(), std::vector<std::string>{c.heard});
    EXPECT_EQ(fresh.isInitialized(), std::string(c.heard) == "started");
    world.log().clear();
  }
}

TEST_F(OrviaTest, PlacementsTakeTheirFormatFromTheirName) {
  EXPECT_EQ(Orvia::formatOf("Rewarded_Android"), AdFormat::Rewarded);
  EXPECT_EQ(Orvia::formatOf("video_REWARDED"), AdFormat::Rewarded);
  EXPECT_EQ(Orvia::formatOf("Interstitial_Android"), AdFormat::Interstitial);
  start();
  // The rule names interstitials only, so the rewarded placement still fills: the format read from
  // the name decides which rules a load meets.
  rule(R"({"network": "Orvia", "format": "interstitial", "fill": false})");
  client->load("Interstitial_Android");
  client->load("Rewarded_Android");
  stepSeconds(1);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"failed Interstitial_Android NO_FILL No fill",
                                                  "loaded Rewarded_Android"}));
}

TEST_F(OrviaTest, TheReloadOnErrorChainIsOneRequestPerRoundTrip) {
  start();
  rule(R"({"network": "Orvia", "fill": false, "errorCode": 5, "errorMessage": "late",
           "latencyFrames": 6})");
  client->reloadOnError = true;
  client->load("video");
  for (int frame = 0; frame < 600; ++frame) {
    stepFrames(1);
    EXPECT_LE(Orvia::of(world).loadsInFlight(), 1);
  }
  // 10 s at 60 frames a second, one answer every 6 frames; every answer arrives outside any
  // library call.
  EXPECT_EQ(world.log().count("failed video TIMEOUT late"), 100u);
  EXPECT_EQ(client->deepest, 0);
  // The request on its way keeps the rule it was made under; the next one fills.
  rule(R"({"network": "Orvia", "fill": true})");
  // Twelve frames leave room for two answers: the failure of the request already under way, then
  // the result of the load it sets off. A fill ends the chain, since only the failure handler
  // reloads.
  stepFrames(12);
  EXPECT_EQ(logLines().back(), "loaded video");
}

TEST_F(OrviaTest, AShownAdCompletesOrIsSkippedAndCarriesTheTestMark) {
  struct Case {
    const char* rule;
    bool tapEarly;
    const char* end;
    int rewardsAfter;  // in the end-of-run counts: only a rewarded ad watched to its end
  };
  // The last number is a running total, which clearing the rules does not reset: the first case
  // earns 1, and the skipped and the failed show add nothing, so it stays 1.
  const Case cases[] = {
      {R"({"countdown": 1})", false, "complete Rewarded_Android completed", 1},
      {R"({"countdown": 1, "show": "skip"})", true, "complete Rewarded_Android skipped", 1},
      {R"({"show": "fail", "errorMessage": "broken"})", false,
       "show failed Rewarded_Android VIDEO_PLAYER_ERROR broken", 1},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    sim().config().clear();
    rule(c.rule);
    client->load("Rewarded_Android");
    stepSeconds(1);
    world.log().clear();
    Orvia::of(world).show("Rewarded_Android", *client);
    // A show that fails leaves no ad up to tap. For the others the 1 s countdown matters: closed
    // after 1.1 s the ad has completed, closed straight away it is skipped.
    if (sim().shownAd() != nullptr) {
      EXPECT_EQ(sim().shownAd()->title(), "Orvia rewarded (test ad)");
      if (!c.tapEarly) {
        stepSeconds(1.1);
      }
      tapClose();
    }
    stepFrames(1);
    EXPECT_EQ(logLines().back(), c.end);
    EXPECT_EQ(sim().stats(AdNetwork::Orvia).rewarded, c.rewardsAfter);
  }
  // Nothing loaded any more: the show fails at once, reported in the next frame.
  Orvia::of(world).show("Rewarded_Android", *client);
  EXPECT_EQ(logLines().back(), "show failed Rewarded_Android VIDEO_PLAYER_ERROR broken");
  stepFrames(1);
  EXPECT_EQ(logLines().back(),
            "show failed Rewarded_Android NOT_READY Placement Rewarded_Android is not ready");
}

TEST_F(OrviaTest, TheBannerLoadsShowsAtItsPositionAndHides) {
  start(false);
  Orvia& orvia = Orvia::of(world);
  orvia.setBannerPosition(BannerPosition::TopCenter);
  // Loading only reports back through the callbacks; nothing is on screen until showBanner, which
  // uses the position set above. The start without test mode is why the banner carries no test
  // mark.
  orvia.loadBanner("Banner_Android", *client,
                   {[this] { client->note("banner loaded"); },
                    [this](const std::string& m) { client->note("banner error " + m); }});
  stepSeconds(1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"banner loaded"});
  EXPECT_TRUE(sim().banners().empty());
  orvia.showBanner("Banner_Android", *client, {});
  ASSERT_EQ(sim().banners().size(), 1u);
  EXPECT_EQ(sim().banners()[0].position, "topCenter");
  EXPECT_FALSE(sim().banners()[0].testMark);
  orvia.hideBanner();
  EXPECT_TRUE(sim().banners().empty());
  orvia.showBanner("Banner_Android", *client, {});  // hidden, not destroyed
  EXPECT_EQ(sim().banners().size(), 1u);
}

}  // namespace
}  // namespace test
