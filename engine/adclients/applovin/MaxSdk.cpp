/*
 * Keeps the load and display flags of AppLovin ads in one map per format, keyed by ad-unit id, and
 * turns the simulation's answers into the library's events. A load sets loading, and its callback
 * clears it and sets ready or raises a failure. Banners stay ready and are drawn while also
 * created and visible; an interstitial or rewarded ad gives up ready when shown and must be loaded
 * again. Loads requested before initializeSdk() has been answered fail.
 */
#include "engine/adclients/applovin/MaxSdk.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/scene/World.h"

namespace engine::ads::applovin {
namespace {

constexpr AdNetwork kNet = AdNetwork::AppLovin;

// A rule without an error code counts as NoFill.
ErrorInfo loadError(const AdRule& rule) {
  return {rule.errorCode ? errorCodeOf(*rule.errorCode) : ErrorCode::NoFill, rule.errorMessage};
}

}  // namespace

MaxSdk::MaxSdk(AdSimulation& simulation) : AdLibrary(simulation) {}

MaxSdk& MaxSdk::of(World& world) {
  return AdSimulation::of(world).library<MaxSdk>();
}

void MaxSdk::initializeSdk() {
  simulation().deliver(kNet, simulation().config().ruleForStart(kNet), [this] {
    // Turns true only when the answer arrives; a load requested between initializeSdk() and this
    // point still fails.
    initialized_ = true;
    sdkInitialized_.raise(SdkConfiguration{});
  });
}

// Any format other than Banner and Interstitial lands in the rewarded map.
MaxSdk::Units& MaxSdk::units(AdFormat format) {
  return format == AdFormat::Banner         ? banners_
         : format == AdFormat::Interstitial ? interstitials_
                                            : rewardeds_;
}

const MaxSdk::Units& MaxSdk::units(AdFormat format) const {
  // The non-const overload only picks a map, so casting const away changes nothing.
  return const_cast<MaxSdk*>(this)->units(format);
}

// ------------------------------------------------------------------ banners

void MaxSdk::createBanner(const std::string& adUnitId, BannerPosition position) {
  Unit& u = banners_[adUnitId];
  // Set before loadBanner(), which ignores ids that were not created.
  u.created = true;
  u.position = position;
  loadBanner(adUnitId);
}

void MaxSdk::loadBanner(const std::string& adUnitId) {
  Unit& u = banners_[adUnitId];
  if (u.loading || !u.created) {
    return;
  }
  u.loading = true;
  AdSimulation& sim = simulation();
  ++sim.stats(kNet).requested;
  AdRule rule = sim.ruleFor(kNet, AdFormat::Banner, adUnitId);
  // Read at request time, not when the answer comes: a load requested before the start fails even
  // if the library has started by then.
  const bool notStarted = !initialized_;
  sim.deliver(kNet, rule, [this, adUnitId, rule, notStarted] {
    Unit& unit = banners_[adUnitId];
    unit.loading = false;
    if (!unit.created) {
      return;
    }
    if (rule.fill && !notStarted) {
      // A banner reloaded while visible was already ready, so it earns no second impression.
      const bool was = unit.ready;
      unit.ready = true;
      if (!was && unit.visible) {
        bannerImpression(adUnitId);
      }
      updateBannerOnScreen(adUnitId);
      banner_.onAdLoadedEvent.raise(adUnitId, AdInfo{adUnitId});
      return;
    }
    ++simulation().stats(kNet).failed;
    // The library's own reloading: the failed banner is asked for again a while later.
    AdRule retry;
    // Goes back through loadBanner(), which does nothing if another load is already on its way by
    // then, so the retry does not double it. A failure leaves ready alone, and a banner loaded
    // earlier stays up.
    retry.latencySeconds = kBannerRetrySeconds;
    simulation().deliver(kNet, retry, [this, adUnitId] { loadBanner(adUnitId); });
    banner_.onAdLoadFailedEvent.raise(
        adUnitId, notStarted ? ErrorInfo{ErrorCode::SdkNotInitialized, "The SDK is not initialized"}
                             : loadError(rule));
  });
}

void MaxSdk::showBanner(const std::string& adUnitId) {
  Unit& u = banners_[adUnitId];
  // If the banner is not ready yet, the load callback counts the impression instead, since it then
  // finds visible set.
  if (u.ready && !u.visible) {
    bannerImpression(adUnitId);
  }
  u.visible = true;
  updateBannerOnScreen(adUnitId);
}

void MaxSdk::hideBanner(const std::string& adUnitId) {
  banners_[adUnitId].visible = false;
  updateBannerOnScreen(adUnitId);
}

void MaxSdk::bannerImpression(const std::string& adUnitId) {
  ++simulation().stats(kNet).bannersShown;
  // Each time a banner comes on screen it earns its impression.
  simulation().deliverNextFrame(kNet, [this, adUnitId] {
    AdInfo info{adUnitId};
    info.revenue = 0.0002;
    banner_.onAdRevenuePaidEvent.raise(adUnitId, info);
  });
}

void MaxSdk::updateBannerOnScreen(const std::string& adUnitId) {
  const Unit& u = banners_[adUnitId];
  // Drawing needs all three flags, so show before load, or load before show, ends the same way.
  if (u.created && u.ready && u.visible) {
    auto tapped = [this, adUnitId] {
      if (banners_.contains(adUnitId)) {
        banner_.onAdClickedEvent.raise(adUnitId, AdInfo{adUnitId});
      }
    };
    simulation().showBanner({kNet, adUnitId, positionName(u.position), false, false, tapped});
  } else {
    simulation().hideBanner(kNet, adUnitId);
  }
}

// ------------------------------------------------------------- full screen

void MaxSdk::loadInterstitial(const std::string& adUnitId) {
  loadFullScreen(AdFormat::Interstitial, adUnitId);
}
bool MaxSdk::isInterstitialReady(const std::string& adUnitId) const {
  // find() leaves the map alone for an unknown id, which simply is not ready.
  auto it = interstitials_.find(adUnitId);
  return it != interstitials_.end() && it->second.ready;
}
void MaxSdk::showInterstitial(const std::string& adUnitId) {
  showFullScreen(AdFormat::Interstitial, adUnitId);
}

void MaxSdk::loadRewardedAd(const std::string& adUnitId) {
  loadFullScreen(AdFormat::Rewarded, adUnitId);
}
bool MaxSdk::isRewardedAdReady(const std::string& adUnitId) const {
  auto it = rewardeds_.find(adUnitId);
  return it != rewardeds_.end() && it->second.ready;
}
void MaxSdk::showRewardedAd(const std::string& adUnitId) {
  showFullScreen(AdFormat::Rewarded, adUnitId);
}

void MaxSdk::loadFullScreen(AdFormat format, const std::string& adUnitId) {
  Unit& u = units(format)[adUnitId];
  // A load for an ad that is already ready is dropped without an event.
  if (u.loading || u.ready) {
    return;
  }
  u.loading = true;
  AdSimulation& sim = simulation();
  ++sim.stats(kNet).requested;
  const AdRule rule = sim.ruleFor(kNet, format, adUnitId);
  const bool notStarted = !initialized_;
  sim.deliver(kNet, rule, [this, format, adUnitId, rule, notStarted] {
    Unit& unit = units(format)[adUnitId];
    // Cleared before the raise, so a failure handler can request the next load at once.
    unit.loading = false;
    auto& loaded = format == AdFormat::Interstitial ? interstitial_.onAdLoadedEvent
                                                    : rewarded_.onAdLoadedEvent;
    auto& failed = format == AdFormat::Interstitial ? interstitial_.onAdLoadFailedEvent
                                                    : rewarded_.onAdLoadFailedEvent;
    if (rule.fill && !notStarted) {
      unit.ready = true;
      loaded.raise(adUnitId, AdInfo{adUnitId});
    } else {
      ++simulation().stats(kNet).failed;
      failed.raise(adUnitId, notStarted ? ErrorInfo{ErrorCode::SdkNotInitialized,
                                                    "The SDK is not initialized"}
                                        : loadError(rule));
    }
  });
}

void MaxSdk::showFullScreen(AdFormat format, const std::string& adUnitId) {
  AdSimulation& sim = simulation();
  Unit& u = units(format)[adUnitId];
  const AdRule rule = sim.ruleFor(kNet, format, adUnitId);
  const bool interstitial = format == AdFormat::Interstitial;
  // Counts the failure now but raises the event the next frame, after showFullScreen() has
  // returned. The id and error are captured by copy because the callback outlives this call.
  auto displayFailed = [this, interstitial, adUnitId](const ErrorInfo& error) {
    ++simulation().stats(kNet).failed;
    simulation().deliverNextFrame(kNet, [this, interstitial, adUnitId, error] {
      (interstitial ? interstitial_.onAdDisplayFailedEvent : rewarded_.onAdDisplayFailedEvent)
          .raise(adUnitId, error, AdInfo{adUnitId});
    });
  };
  if (!u.ready) {
    displayFailed({ErrorCode::AdDisplayFailed, "The ad is not ready"});
    return;
  }
  // Given up before the outcome is known: a failed display also needs a new load.
  u.ready = false;
  if (rule.show == ShowOutcome::Fail) {
    displayFailed({ErrorCode::AdDisplayFailed, rule.errorMessage});
    return;
  }
  const ShownAd ad{kNet, format, adUnitId, false, rule.countdown, rule.show == ShowOutcome::Skip};
  const bool presented =
      sim.present(ad, rule.autoClose, [this, interstitial, adUnitId, rule](bool completed) {
        const AdInfo info{adUnitId};
        if (interstitial) {
          interstitial_.onAdHiddenEvent.raise(adUnitId, info);
          return;
        }
        // The reward comes before the hidden event; an ad cut short, with completed false, raises
        // hidden alone.
        if (completed && rule.reward) {
          ++simulation().stats(kNet).rewarded;
          rewarded_.onAdReceivedRewardEvent.raise(adUnitId, Reward{}, info);
        }
        rewarded_.onAdHiddenEvent.raise(adUnitId, info);
      });
  if (!presented) {
    displayFailed({ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is showing"});
    return;
  }
  ++sim.stats(kNet).shown;
  // Displayed comes first, then the revenue of 0.0015, whichever the format.
  sim.deliverNextFrame(kNet, [this, interstitial, adUnitId] {
    AdInfo info{adUnitId};
    info.revenue = 0.0015;
    if (interstitial) {
      interstitial_.onAdDisplayedEvent.raise(adUnitId, info);
      interstitial_.onAdRevenuePaidEvent.raise(adUnitId, info);
    } else {
      rewarded_.onAdDisplayedEvent.raise(adUnitId, info);
      rewarded_.onAdRevenuePaidEvent.raise(adUnitId, info);
    }
  });
}

}  // namespace engine::ads::applovin
