/*
 * Runs the load, show and close cycle that the concrete full-screen ads inherit. A filled load
 * sets isLoaded, show() uses it up and presents the ad, and the simulation's close callback calls
 * State::closing() and then raises closed. The callbacks capture State weakly and never the ad
 * object, so they can outlive the ad and then do nothing.
 */
#include "engine/adclients/admob/FullScreenAd.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/admob/MobileAds.h"

namespace engine::ads::admob {

FullScreenAd::State::State(std::string id, const std::string& typeName)
    : adUnitId(std::move(id)),
      loaded(typeName + ".OnAdLoaded"),
      failedToLoad(typeName + ".OnAdFailedToLoad"),
      opening(typeName + ".OnAdOpening"),
      closed(typeName + ".OnAdClosed"),
      failedToShow(typeName + ".OnAdFailedToShow") {}

FullScreenAd::FullScreenAd(MobileAds& ads, AdFormat format, std::shared_ptr<State> state)
    : ads_(ads), format_(format), state_(std::move(state)) {}

FullScreenAd::~FullScreenAd() {
  destroy();
}

void FullScreenAd::loadAd(const AdRequest& /*request*/) {
  if (state_->destroyed) {
    return;
  }
  AdSimulation& sim = ads_.simulation();
  ++sim.stats(AdNetwork::AdMob).requested;
  const AdRule rule = sim.ruleFor(AdNetwork::AdMob, format_, state_->adUnitId);
  sim.deliver(AdNetwork::AdMob, rule, [weak = std::weak_ptr(state_), rule, &sim] {
    std::shared_ptr<State> s = weak.lock();
    if (!s || s->destroyed) {
      return;
    }
    if (rule.fill) {
      s->isLoaded = true;
      s->loaded.raise();
    } else {
      // A failed load also drops an ad that an earlier load had made ready.
      s->isLoaded = false;
      ++sim.stats(AdNetwork::AdMob).failed;
      s->failedToLoad.raise(LoadAdError{rule.errorCode.value_or(kErrorNoFill), rule.errorMessage});
    }
  });
}

void FullScreenAd::show() {
  if (!state_->isLoaded || state_->destroyed) {
    return;
  }
  // Cleared before the outcome is known, so a failed show uses up the ad too and another needs a
  // new loadAd().
  state_->isLoaded = false;
  AdSimulation& sim = ads_.simulation();
  const AdRule rule = sim.ruleFor(AdNetwork::AdMob, format_, state_->adUnitId);
  std::weak_ptr<State> weak = state_;
  auto live = [weak]() -> std::shared_ptr<State> {
    std::shared_ptr<State> s = weak.lock();
    return s && !s->destroyed ? s : nullptr;
  };
  const ShownAd ad{AdNetwork::AdMob, format_,
                   state_->adUnitId, MobileAds::isTestAdUnit(state_->adUnitId),
                   rule.countdown,   rule.show == ShowOutcome::Skip};
  auto closed = [live, rule, &sim](bool completed) {
    if (auto s = live()) {
      // closing() comes first so that a subclass can raise its own event, such as the reward,
      // ahead of closed.
      s->closing(completed, rule, sim);
      s->closed.raise();
    }
  };
  // With ShowOutcome::Fail the || stops early and present() is not called; otherwise a false from
  // present() lands here as well, with the other message.
  if (rule.show == ShowOutcome::Fail || !sim.present(ad, rule.autoClose, closed)) {
    ++sim.stats(AdNetwork::AdMob).failed;
    sim.deliverNextFrame(AdNetwork::AdMob, [live, rule] {
      if (auto s = live()) {
        s->failedToShow.raise(AdError{0, rule.show == ShowOutcome::Fail
                                             ? rule.errorMessage
                                             : "Another full-screen ad is showing"});
      }
    });
    return;
  }
  ++sim.stats(AdNetwork::AdMob).shown;
  sim.deliverNextFrame(AdNetwork::AdMob, [live] {
    if (auto s = live()) {
      s->opening.raise();
    }
  });
}

void FullScreenAd::destroy() {
  state_->destroyed = true;
  state_->isLoaded = false;
}

}  // namespace engine::ads::admob
