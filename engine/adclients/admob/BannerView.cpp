/*
 * Keeps one AdMob banner's flags in a shared State and derives from them whether it is on screen.
 * loadAd() asks the simulation for a load, whose callback sets isLoaded; show(), hide() and
 * destroy() change the other flags, and each of them ends in refreshScreen(), which shows or hides
 * the simulated banner to match onScreen(). Callbacks hold State weakly and stop when it is gone
 * or destroyed, which also guards their use of the view itself.
 */
#include "engine/adclients/admob/BannerView.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/admob/MobileAds.h"

namespace engine::ads::admob {

BannerView::BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : ads_(ads), size_(size), state_(std::make_shared<State>()) {
  state_->adUnitId = std::move(adUnitId);
  state_->position = position;
}

BannerView::~BannerView() {
  destroy();
}

void BannerView::loadAd(const AdRequest& /*request*/) {
  if (state_->destroyed) {
    return;
  }
  AdSimulation& sim = ads_.simulation();
  ++sim.stats(AdNetwork::AdMob).requested;
  const AdRule rule = sim.ruleFor(AdNetwork::AdMob, AdFormat::Banner, state_->adUnitId);
  std::weak_ptr<State> weak = state_;
  sim.deliver(AdNetwork::AdMob, rule, [this, weak, rule, &sim] {
    std::shared_ptr<State> s = weak.lock();
    if (!s || s->destroyed) {
      return;
    }
    if (rule.fill) {
      // Taken before isLoaded changes: reloading a banner already on screen gives true here, so
      // bannersShown does not go up again.
      const bool wasOnScreen = onScreen();
      s->isLoaded = true;
      if (!wasOnScreen && onScreen()) {
        ++sim.stats(AdNetwork::AdMob).bannersShown;
      }
      refreshScreen();
      // A handler may destroy this view: nothing of it is touched after the raise.
      s->loaded.raise();
    } else {
      // isLoaded keeps its value, so a banner from an earlier load stays on screen when a reload
      // fails.
      ++sim.stats(AdNetwork::AdMob).failed;
      s->failed.raise(LoadAdError{rule.errorCode.value_or(kErrorNoFill), rule.errorMessage});
    }
  });
}

bool BannerView::onScreen() const {
  return state_->isLoaded && !state_->hidden && !state_->destroyed;
}

void BannerView::show() {
  // Only the step from off to on counts: show(), show(), hide(), show() on a loaded fresh view
  // adds 2.
  const bool was = onScreen();
  state_->hidden = false;
  if (!was && onScreen()) {
    ++ads_.simulation().stats(AdNetwork::AdMob).bannersShown;
  }
  refreshScreen();
}

void BannerView::hide() {
  state_->hidden = true;
  refreshScreen();
}

void BannerView::destroy() {
  state_->destroyed = true;
  refreshScreen();
}

void BannerView::refreshScreen() {
  AdSimulation& sim = ads_.simulation();
  if (onScreen()) {
    // A tap opens the advertiser's page; the simulated page closes again the next frame.
    std::weak_ptr<State> weak = state_;
    auto tapped = [weak, &sim] {
      std::shared_ptr<State> s = weak.lock();
      if (!s || s->destroyed) {
        return;
      }
      s->opening.raise();
      sim.deliverNextFrame(AdNetwork::AdMob, [weak] {
        if (std::shared_ptr<State> again = weak.lock(); again && !again->destroyed) {
          again->closed.raise();
        }
      });
    };
    sim.showBanner({AdNetwork::AdMob, state_->adUnitId, positionName(state_->position),
                    MobileAds::isTestAdUnit(state_->adUnitId), size_.smart, std::move(tapped)});
  } else {
    sim.hideBanner(AdNetwork::AdMob, state_->adUnitId);
  }
}

}  // namespace engine::ads::admob
