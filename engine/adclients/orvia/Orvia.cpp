/*
 * Plays the part of an ad network's client: loads, shows and banner calls update per-placement
 * maps and counters, while the AdSimulation supplies the rule that decides the outcome and the
 * later moment of the answer. A full-screen ad goes from initialize through load to show, and show
 * uses up the load. Banners keep their own loaded map and a single placement on screen, which
 * updateBannerOnScreen brings in line after each change. Listener calls are wrapped by once, so
 * the delayed lambdas carry an owner-bound event instead of calling the listener directly.
 */
#include "engine/adclients/orvia/Orvia.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/scene/World.h"

namespace engine::ads::orvia {
namespace {

constexpr AdNetwork kNet = AdNetwork::Orvia;
// Shared by load, loadBanner and show, where it takes the place of the rule's message when the
// library has not started.
const std::string kNotStarted = "Orvia is not initialized";

// A listener call tied to its owner: dropped once the owner is gone.
template <class... Args>
AdEvent<Args...> once(const char* name, Behaviour& owner,
                      std::type_identity_t<std::function<void(Args...)>> f) {
  // The type_identity_t parameter keeps Args from being deduced from f, so callers name the
  // argument types and can pass a plain lambda.
  AdEvent<Args...> e(name);
  e.subscribe(owner, std::move(f));
  return e;
}

}  // namespace

AdFormat Orvia::formatOf(const std::string& placementId) {
  std::string lower = placementId;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes. "Main_REWARDED" becomes "main_rewarded" and counts as
  // Rewarded.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("rewarded") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
}

Orvia::Orvia(AdSimulation& simulation) : AdLibrary(simulation) {}

Orvia& Orvia::of(World& world) {
  return AdSimulation::of(world).library<Orvia>();
}

void Orvia::initialize(const std::string& gameId, bool testMode, Behaviour& owner,
                       InitializationListener& listener) {
  // Stored at the call, not with the answer, so gameId() returns the new id while the start is
  // still pending and also after it fails.
  gameId_ = gameId;
  testMode_ = testMode;
  auto done = once<bool, InitializationError, std::string>(
      "Orvia.OnInitialization", owner,
      [&listener](bool started, InitializationError error, const std::string& message) {
        if (started) {
          listener.onInitializationComplete();
        } else {
          listener.onInitializationFailed(error, message);
        }
      });
  const AdRule rule = simulation().config().ruleForStart(kNet);
  simulation().deliver(kNet, rule, [this, done, rule]() mutable {
    // A failed start leaves the library as it was: loads fail until a start succeeds.
    initialized_ = initialized_ || !rule.startFails;
    // An error kind is passed on success too, but the lambda above ignores it then. Without a code
    // in the rule, a failed start reports InternalError.
    done.raise(!rule.startFails,
               initializationErrorOf(
                   rule.errorCode.value_or(static_cast<int>(InitializationError::InternalError))),
               rule.errorMessage);
  });
}

void Orvia::load(const std::string& placementId, Behaviour& owner, LoadListener& listener) {
  AdSimulation& sim = simulation();
  ++sim.stats(kNet).requested;
  // Raised here and lowered once in the delivered answer. Two loads of one placement in a row give
  // 2, then 1, then 0; the entry stays in the map at 0.
  ++loadsInFlight_[placementId];
  const AdRule rule = sim.ruleFor(kNet, formatOf(placementId), placementId);
  auto answer = once<bool, LoadError, std::string>(
      "Orvia.OnAdLoaded", owner,
      [&listener, placementId](bool loaded, LoadError error, const std::string& message) {
        if (loaded) {
          listener.onAdLoaded(placementId);
        } else {
          listener.onAdFailedToLoad(placementId, error, message);
        }
      });
  // Taken at the time of the call: a load made before the start completes fails with
  // LoadError::Initialize, even if the library has started by the time the answer is delivered.
  const bool notStarted = !initialized_;
  sim.deliver(kNet, rule, [this, answer, rule, placementId, notStarted]() mutable {
    // The count and the loaded flag are settled before the listener hears the answer, so a
    // listener that calls isLoaded or show from its callback sees the new state. The latest answer
    // decides the flag, whatever an earlier load of the placement gave.
    --loadsInFlight_[placementId];
    const bool filled = rule.fill && !notStarted;
    loaded_[placementId] = filled;
    if (!filled) {
      ++simulation().stats(kNet).failed;
    }
    answer.raise(filled,
                 notStarted
                     ? LoadError::Initialize
                     : loadErrorOf(rule.errorCode.value_or(static_cast<int>(LoadError::NoFill))),
                 notStarted ? kNotStarted : rule.errorMessage);
  });
}

// A placement that has had no answer yet is absent from the map and counts as not loaded; find
// avoids adding an entry for it.
bool Orvia::isLoaded(const std::string& placementId) const {
  auto it = loaded_.find(placementId);
  return it != loaded_.end() && it->second;
}

// Checks run from library to placement to rule, and the first that fails answers through
// onShowFailure and ends the call. Only after present accepts the ad does it count as shown and
// get its start event.
void Orvia::show(const std::string& placementId, Behaviour& owner, ShowListener& listener) {
  AdSimulation& sim = simulation();
  auto failure = once<ShowError, std::string>(
      "Orvia.OnShowFailure", owner,
      [&listener, placementId](ShowError e, const std::string& message) {
        listener.onShowFailure(placementId, e, message);
      });
  // Used only during this call, so it may capture by reference. The inner lambda runs in a later
  // frame, when the locals are gone, and therefore copies the event, error and message.
  auto fail = [&](ShowError error, const std::string& message) {
    ++sim.stats(kNet).failed;
    sim.deliverNextFrame(kNet,
                         [failure, error, message]() mutable { failure.raise(error, message); });
  };
  if (!initialized_) {
    fail(ShowError::NotInitialized, kNotStarted);
    return;
  }
  if (!isLoaded(placementId)) {
    fail(ShowError::NotReady, "Placement " + placementId + " is not ready");
    return;
  }
  // The load is spent before the outcome is known: a show that then fails by rule, or because
  // another ad is on screen, needs a new load before the next try.
  loaded_[placementId] = false;
  const AdRule rule = sim.ruleFor(kNet, formatOf(placementId), placementId);
  if (rule.show == ShowOutcome::Fail) {
    fail(ShowError::VideoPlayerError, rule.errorMessage);
    return;
  }
  auto started = once<>("Orvia.OnShowStart", owner,
                        [&listener, placementId] { listener.onShowStart(placementId); });
  auto complete = once<CompletionState>("Orvia.OnShowComplete", owner,
                                        [&listener, placementId](CompletionState state) {
                                          listener.onShowComplete(placementId, state);
                                        });
  const ShownAd ad{kNet,      formatOf(placementId), placementId,
                   testMode_, rule.countdown,        rule.show == ShowOutcome::Skip};
  const bool rewarded = ad.format == AdFormat::Rewarded;
  // The callback reports how the ad ended: true becomes Completed, false becomes Skipped. The
  // reward is counted before the listener is told, and only for a rewarded placement that ran to
  // its end.
  const bool presented =
      sim.present(ad, rule.autoClose, [this, complete, rewarded](bool completed) mutable {
        // Orvia has no reward event: a rewarded placement watched to its end is the reward.
        if (completed && rewarded) {
          ++simulation().stats(kNet).rewarded;
        }
        complete.raise(completed ? CompletionState::Completed : CompletionState::Skipped);
      });
  if (!presented) {
    fail(ShowError::AlreadyShowing, "Another full-screen ad is showing");
    return;
  }
  ++sim.stats(kNet).shown;
  sim.deliverNextFrame(kNet, [started]() mutable { started.raise(); });
}

// Sums over the placements; answered ones remain in the map with 0 and add nothing.
int Orvia::loadsInFlight() const {
  int n = 0;
  for (const auto& [placement, count] : loadsInFlight_) {
    n += count;
  }
  return n;
}

int Orvia::loadsInFlight(const std::string& placementId) const {
  const auto it = loadsInFlight_.find(placementId);
  return it == loadsInFlight_.end() ? 0 : it->second;
}

// ------------------------------------------------------------------ banner

void Orvia::setBannerPosition(BannerPosition position) {
  bannerPosition_ = position;
  updateBannerOnScreen();
}

void Orvia::loadBanner(const std::string& placementId, Behaviour& owner,
                       BannerLoadOptions options) {
  AdSimulation& sim = simulation();
  ++sim.stats(kNet).requested;
  ++loadsInFlight_[placementId];
  const AdRule rule = sim.ruleFor(kNet, AdFormat::Banner, placementId);
  auto answer = once<bool, std::string>(
      "Orvia.Banner.Load", owner,
      [options = std::move(options)](bool loaded, const std::string& message) {
        if (loaded && options.loadCallback) {
          options.loadCallback();
        } else if (!loaded && options.errorCallback) {
          options.errorCallback(message);
        }
      });
  // As in load, the state at the call decides, not the state when the answer arrives.
  const bool notStarted = !initialized_;
  sim.deliver(kNet, rule, [this, answer, rule, placementId, notStarted]() mutable {
    --loadsInFlight_[placementId];
    const bool filled = rule.fill && !notStarted;
    bannerLoaded_[placementId] = filled;
    if (!filled) {
      ++simulation().stats(kNet).failed;
    }
    // Needed because the answer may concern the placement now on screen. It runs before the
    // callbacks, so they find the screen already up to date.
    updateBannerOnScreen();
    answer.raise(filled, notStarted ? kNotStarted : rule.errorMessage);
  });
}

void Orvia::showBanner(const std::string& placementId, Behaviour& owner, BannerOptions options) {
  // A banner that is not loaded is ignored without a callback, and the one already on screen
  // stays.
  auto it = bannerLoaded_.find(placementId);
  if (it == bannerLoaded_.end() || !it->second) {
    return;
  }
  // Showing the same placement again is not counted: "a", "a", "b" adds 2. After hideBanner has
  // cleared the name, showing "a" counts once more.
  if (bannerShown_ != placementId) {
    ++simulation().stats(kNet).bannersShown;
  }
  bannerShown_ = placementId;
  // Replaces the previous click event, so a click reaches only the callback of the latest
  // showBanner. The screen's click handler goes through this member and needs no renewal itself.
  bannerClicked_ = once<>("Orvia.Banner.Click", owner, [click = std::move(options.clickCallback)] {
    if (click) {
      click();
    }
  });
  updateBannerOnScreen();
  auto shown = once<>("Orvia.Banner.Show", owner, [show = std::move(options.showCallback)] {
    if (show) {
      show();
    }
  });
  simulation().deliverNextFrame(kNet, [shown]() mutable { shown.raise(); });
}

void Orvia::hideBanner(bool destroy) {
  // The name serves as the key for the erase and for the simulation's hideBanner, so it is cleared
  // last. Without destroy the loaded flag stays, and showBanner can bring the banner back without
  // a new load.
  if (destroy && !bannerShown_.empty()) {
    bannerLoaded_.erase(bannerShown_);
  }
  simulation().hideBanner(kNet, bannerShown_);
  bannerShown_.clear();
}

// Shows or hides the current placement according to its loaded flag, using the current position
// and test mode. Does nothing while no placement is set.
void Orvia::updateBannerOnScreen() {
  if (bannerShown_.empty()) {
    return;
  }
  if (isLoaded(bannerShown_) || bannerLoaded_[bannerShown_]) {
    simulation().showBanner({kNet, bannerShown_, positionName(bannerPosition_), testMode_, false,
                             [this] { bannerClicked_.raise(); }});
  } else {
    simulation().hideBanner(kNet, bannerShown_);
  }
}

}  // namespace engine::ads::orvia
