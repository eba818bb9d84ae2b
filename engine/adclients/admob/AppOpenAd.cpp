/*
 * Loads and shows app-open ads by the simulation's rules. Load and show each look up the rule for
 * the ad unit, count the outcome at once or on answer, and raise their events in a later frame.
 * Queued events hold the ad's state weakly, so they fall silent once the ad is destroyed or freed.
 */
#include "engine/adclients/admob/AppOpenAd.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/admob/MobileAds.h"

namespace engine::ads::admob {

void AppOpenAd::load(MobileAds& ads, Behaviour& owner, const std::string& adUnitId,
                     ScreenOrientation orientation, const AdRequest& /*request*/,
                     LoadCallback done) {
  AdSimulation& sim = ads.simulation();
  ++sim.stats(AdNetwork::AdMob).requested;
  const AdRule rule = sim.ruleFor(AdNetwork::AdMob, AdFormat::AppOpen, adUnitId);
  AdEvent<std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>> once("AppOpenAd.Load");
  once.subscribe(owner, std::move(done));
  // The rule is copied, so changing the configuration afterwards does not alter a load under way.
  sim.deliver(AdNetwork::AdMob, rule, [&ads, &sim, once, rule, adUnitId, orientation]() mutable {
    if (rule.fill) {
      once.raise(std::make_shared<AppOpenAd>(ads, adUnitId, orientation), std::nullopt);
    } else {
      ++sim.stats(AdNetwork::AdMob).failed;
      once.raise(nullptr, LoadAdError{rule.errorCode.value_or(kErrorNoFill), rule.errorMessage});
    }
  });
}

AppOpenAd::AppOpenAd(MobileAds& ads, std::string adUnitId, ScreenOrientation orientation)
    : ads_(ads), orientation_(orientation), state_(std::make_shared<State>()) {
  state_->adUnitId = std::move(adUnitId);
}

AppOpenAd::~AppOpenAd() {
  destroy();
}

void AppOpenAd::show() {
  AdSimulation& sim = ads_.simulation();
  std::weak_ptr<State> weak = state_;
  auto live = [weak]() -> std::shared_ptr<State> {
    std::shared_ptr<State> s = weak.lock();
    return s && !s->destroyed ? s : nullptr;
  };
  const AdRule rule = sim.ruleFor(AdNetwork::AdMob, AdFormat::AppOpen, state_->adUnitId);
  // Counts the failure now but raises it next frame, so that no handler runs inside show().
  auto fail = [&](std::string message) {
    ++sim.stats(AdNetwork::AdMob).failed;
    sim.deliverNextFrame(AdNetwork::AdMob, [live, message = std::move(message)] {
      if (auto s = live()) {
        s->failed.raise(AdError{0, message});
      }
    });
  };
  if (state_->destroyed) {
    return;
  }
  if (state_->shown) {
    fail("The ad has already been shown");
    return;
  }
  const ShownAd ad{AdNetwork::AdMob, AdFormat::AppOpen,
                   state_->adUnitId, MobileAds::isTestAdUnit(state_->adUnitId),
                   rule.countdown,   rule.show == ShowOutcome::Skip};
  if (rule.show == ShowOutcome::Fail) {
    fail(rule.errorMessage);
    return;
  }
  // The callback ignores whether the countdown ran out: an app-open ad reports only its dismissal.
  if (!sim.present(ad, rule.autoClose, [live](bool) {
        if (auto s = live()) {
          s->dismissed.raise();
        }
      })) {
    fail("Another full-screen ad is showing");
    return;
  }
  // Set only once the ad is on screen, so a show that failed may be tried again.
  state_->shown = true;
  ++sim.stats(AdNetwork::AdMob).shown;
  // Queued before the ad can close, so presented is raised ahead of dismissed.
  sim.deliverNextFrame(AdNetwork::AdMob, [live] {
    if (auto s = live()) {
      s->presented.raise();
      s->impression.raise();
      s->paid.raise(impressionValue());
    }
  });
}

// Only silences events; an ad on screen stays until it closes.
void AppOpenAd::destroy() {
  state_->destroyed = true;
}

}  // namespace engine::ads::admob
