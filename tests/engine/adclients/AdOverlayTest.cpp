// What the ads on screen draw over the GUI, and taps on banners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/adclients/AdTestSupport.h"
#include "engine/adclients/admob/BannerView.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/applovin/MaxSdk.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/gui/Gui.h"

namespace test {
namespace {

using namespace engine::ads;

// Banners with this id are titled "(test ad)" in the draw list.
const std::string kTestBanner = "ca-app-pub-3940256099942544/6300978111";

// Starts Orvia in test mode.
class Starter : public AdListener, public orvia::InitializationListener {
 public:
  // Neither answer is noted, so starting Orvia puts no lines of its own in the log that the tap
  // tests compare.
  void onInitializationComplete() override {}
  void onInitializationFailed(orvia::InitializationError /*e*/, const std::string& /*m*/) override {
  }
};

// A GUI button over the whole screen, under whatever the ads show.
class ScreenButton : public AdListener {
 public:
  // The button covers the same 1280 x 800 as the screen set by the fixture, so a tap that no ad
  // takes is noted wherever it lands. A missing "game clicked" line therefore means that an ad
  // kept the tap.
  void guiPass() override {
    if (engine::Gui::of(world()).button({0, 0, 1280, 800}, engine::GuiContent("game"))) {
      note("game clicked");
    }
  }
};

class AdOverlayTest : public AdFixture {
 protected:
  void SetUp() override {
    world.screen().setSize(1280, 800);
    // One component serves as the owner of the event handlers, as Orvia's start-up listener and as
    // its load and show listener.
    l = &spawn("listener").addComponent<Starter>();
    // The true asks for test mode, which is why Orvia's banner is titled "(test ad)" below
    // although its id is an ordinary name.
    orvia::Orvia::of(world).initialize("game", true, *l);
    applovin::MaxSdk::of(world).initializeSdk();
    // Gives both libraries time to finish starting before a test loads anything.
    stepSeconds(1);
  }
  // The draw list's lines that the ads added: they come after everything else.
  std::vector<std::string> drawn() {
    std::vector<std::string> lines;
    std::string all = engine::Gui::of(world).drawList().dump();
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find('\n', at);
      // On a last line without a newline, end is npos; the count is then huge and substr stops at
      // the end of the text. For "a\nb" this adds "a", moves to 2, adds "b" and ends. An empty
      // dump gives no lines.
      lines.push_back(all.substr(at, end - at));
      at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
  }
  // A finger down and up at GUI pixels (x, y) from the top-left.
  void tap(float x, float y) {
    // Touches are measured from the bottom of the screen and GUI pixels from the top, so y is
    // flipped by the screen height of 800: a tap at GUI y 30 touches down at 770.
    const engine::Vector2 at{x, 800.0f - y};
    world.input().touchDown(3, at);
    // The frame between down and up lets the press and the release be seen separately; both use
    // finger 3, so they belong to one touch.
    stepFrames(1);
    world.input().touchUp(3, at);
    stepFrames(1);
  }
  Starter* l = nullptr;
};

TEST_F(AdOverlayTest, EachBannerIsAStripAtItsPlaceWithItsTitleOverTheGui) {
  admob::BannerView admobBanner(admob::MobileAds::of(world), kTestBanner,
                                admob::AdSize::smartBanner(), admob::AdPosition::Bottom);
  admobBanner.loadAd({});
  // Asked for before the load has answered; this banner comes up by itself during the second that
  // follows, while the other two are shown after it.
  admobBanner.show();
  applovin::MaxSdk::of(world).createBanner("max", applovin::BannerPosition::CenterRight);
  // Orvia takes the position on the library, not with the load or show call, so it is set
  // beforehand.
  orvia::Orvia::of(world).setBannerPosition(orvia::BannerPosition::TopLeft);
  orvia::Orvia::of(world).loadBanner("Banner_Android", *l, {});
  stepSeconds(1);
  applovin::MaxSdk::of(world).showBanner("max");
  orvia::Orvia::of(world).showBanner("Banner_Android", *l, {});
  // The places follow from the strip size: the bottom one starts at 800 - 66.667 = 733.333, the
  // right one at 1280 - 426.667 = 853.333, and the centred one at (800 - 66.667) / 2 = 366.667.
  stepFrames(1);
  // A 1280 x 800 screen: strips 66.667 pixels tall, 426.667 wide unless smart.
  EXPECT_EQ(
      drawn(),
      (std::vector<std::string>{
          "gui 0 rectangle rect (0, 733.333, 1280, 66.667) color (0.1, 0.13, 0.2, 1)",
          ("gui 0 text \"AdMob banner (test ad)\" rect (0, 733.333, 1280, 66.667) size 27 "
           "align MiddleCenter color (1, 1, 1, 1)"),
          "gui 0 rectangle rect (853.333, 366.667, 426.667, 66.667) color (0.1, 0.13, 0.2, 1)",
          ("gui 0 text \"AppLovin banner\" rect (853.333, 366.667, 426.667, 66.667) size 27 "
           "align MiddleCenter color (1, 1, 1, 1)"),
          "gui 0 rectangle rect (0, 0, 426.667, 66.667) color (0.1, 0.13, 0.2, 1)",
          ("gui 0 text \"Orvia banner (test ad)\" rect (0, 0, 426.667, 66.667) size 27 "
           "align MiddleCenter color (1, 1, 1, 1)")}));
}

TEST_F(AdOverlayTest, AFullScreenAdShowsItsTitleCountdownAndCloseButtonOverEverything) {
  rule(R"({"network": "AdMob", "format": "interstitial", "countdown": 2})");
  admob::InterstitialAd ad(admob::MobileAds::of(world), "unit");
  ad.loadAd({});
  stepSeconds(1);
  ad.show();
  stepFrames(1);
  // One frame into the countdown the display still reads "2", both under the title and on the grey
  // button. The button sits 50 pixels from the top and right edges: 1130 + 100 + 50 = 1280.
  const std::vector<std::string> counting = drawn();
  // Carries the ad past its 2 second countdown. The line with the seconds then goes away, leaving
  // four lines instead of five, and the button turns light with an "X".
  stepSeconds(2.1);
  const std::vector<std::string> closable = drawn();
  // Screen, title, seconds left, close button with the seconds left, then with its "X".
  EXPECT_EQ(counting,
            (std::vector<std::string>{
                "gui 0 rectangle rect (0, 0, 1280, 800) color (0.04, 0.05, 0.08, 1)",
                ("gui 0 text \"AdMob interstitial\" rect (0, 280, 1280, 120) size 57 align "
                 "MiddleCenter color (1, 1, 1, 1)"),
                ("gui 0 text \"2\" rect (0, 400, 1280, 80) size 40 align MiddleCenter color (1, 1, "
                 "1, 1)"),
                "gui 0 rectangle rect (1130, 50, 100, 100) color (0.3, 0.3, 0.32, 1)",
                ("gui 0 text \"2\" rect (1130, 50, 100, 100) size 50 align MiddleCenter color (1, "
                 "1, 1, 1)")}));
  EXPECT_EQ(closable, (std::vector<std::string>{
                          "gui 0 rectangle rect (0, 0, 1280, 800) color (0.04, 0.05, 0.08, 1)",
                          "gui 0 text \"AdMob interstitial\" rect (0, 280, 1280, 120) size 57 "
                          "align MiddleCenter color (1, 1, 1, 1)",
                          "gui 0 rectangle rect (1130, 50, 100, 100) color (0.85, 0.85, 0.85, 1)",
                          "gui 0 text \"X\" rect (1130, 50, 100, 100) size 50 align MiddleCenter "
                          "color (0, 0, 0, 1)"}));
}

enum class Network { AdMob, AppLovin, Orvia };

struct TapCase {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* what;
  Network network;
  std::vector<std::string> heard;
};

class BannerTapTest : public AdOverlayTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BannerTapTest, ATapOnAShownBannerRaisesItsNetworksClickAndNeverReachesTheGameUnderIt) {
  const TapCase& c = GetParam();
  // Declared outside the switch because an AdMob banner is an object of the caller and has to live
  // until the taps; the other two libraries keep theirs under an id.
  std::unique_ptr<admob::BannerView> admobBanner;
  switch (c.network) {
    case Network::AdMob:
      admobBanner =
          std::make_unique<admob::BannerView>(admob::MobileAds::of(world), kTestBanner,
                                              admob::AdSize::smartBanner(), admob::AdPosition::Top);
      admobBanner->onAdOpening().subscribe(*l, [this] { l->note("opening"); });
      admobBanner->onAdClosed().subscribe(*l, [this] { l->note("closed"); });
      admobBanner->loadAd({});
      admobBanner->show();
      break;
    case Network::AppLovin: {
      auto& max = applovin::MaxSdk::of(world);
      max.banner().onAdClickedEvent.subscribe(
          *l, [this](const std::string& id, const applovin::AdInfo&) { l->note("clicked " + id); });
      max.createBanner("max", applovin::BannerPosition::TopCenter);
      // The load has to be in before the show below; there is no separate load call, createBanner
      // is enough.
      stepSeconds(1);
      max.showBanner("max");
      break;
    }
    case Network::Orvia: {
      auto& orvia = orvia::Orvia::of(world);
      orvia.setBannerPosition(orvia::BannerPosition::TopCenter);
      orvia.loadBanner("Banner_Android", *l, {});
      stepSeconds(1);
      // Orvia hears clicks through the callbacks given to this show, not through a subscription.
      // Only the first of the three, the click, is filled in.
      orvia.showBanner("Banner_Android", *l, {[this] { l->note("clicked"); }, {}, {}});
      break;
    }
  }
  spawn("game").addComponent<ScreenButton>();
  stepSeconds(1);
  ASSERT_EQ(sim().banners().size(), 1u);
  // Only lines after this point count, so whatever loading and showing noted does not matter.
  const std::size_t before = logLines().size();
  tap(640, 400);  // the middle of the screen, beside the banner: the game's
  // The strip reaches from y 0 to 66.667 and, even at the narrower 426.667, from x 426.667 to
  // 853.333, so this point is inside it for all three networks. The tap before it proves that the
  // game's button does answer.
  tap(640, 30);   // on the banner: the banner's alone
  const std::vector<std::string> heard(logLines().begin() + static_cast<long>(before),
                                       logLines().end());
  EXPECT_EQ(heard, c.heard);
}

// AdMob has no click line: a tap there is heard as opening and then closed, both on the worker
// thread. The other two raise one click each on the main thread.
INSTANTIATE_TEST_SUITE_P(
    Networks, BannerTapTest,
    ::testing::Values(
        TapCase{"AdMob", Network::AdMob, {"game clicked", "opening [worker]", "closed [worker]"}},
        TapCase{"AppLovin", Network::AppLovin, {"game clicked", "clicked max"}},
        TapCase{"Orvia", Network::Orvia, {"game clicked", "clicked"}}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(AdOverlayTest, ABannerUnderAFullScreenAdTakesNoTap) {
  auto& max = applovin::MaxSdk::of(world);
  max.banner().onAdClickedEvent.subscribe(
      *l, [this](const std::string&, const applovin::AdInfo&) { l->note("banner clicked"); });
  max.createBanner("max", applovin::BannerPosition::TopLeft);
  max.loadInterstitial("full");
  stepSeconds(1);
  max.showBanner("max");
  max.showInterstitial("full");
  stepFrames(1);
  // Lies inside the banner's strip, 426.667 x 66.667 from the top-left corner, so only the
  // full-screen ad above can keep the click away.
  tap(100, 30);
  EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "banner clicked"), 0);
}

}  // namespace
}  // namespace test
