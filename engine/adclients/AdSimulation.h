#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/adclients/AdConfig.h"
#include "engine/adclients/AdLibrary.h"
#include "engine/adclients/AdOverlay.h"
#include "engine/adclients/AdStats.h"
#include "engine/adclients/ShownAd.h"
#include "engine/adclients/WorkerThread.h"
#include "engine/scene/EngineSystem.h"

namespace engine::ads {

// The simulated ad networks behind the three client libraries, one per World. Requests are
// answered by the configured rules after their latency; nothing is ever answered inside the
// call that asked, only at the fixed point of a later frame: the input phase, before any
// set-up or step. There, in this order:
//   1. the shown full-screen ad counts down and takes its close tap;
//   2. each library's beforeEvents hook (AdMob's main-thread executor, its app-state notice);
//   3. the events that are due, in the order they were made due; a network that raises its
//      events on a worker thread (AdMob) has them run there while the main thread waits, so a
//      run's log is the same every time;
//   4. each library's afterEvents hook.
// While a full-screen ad is shown, the game reads no input (Input::setSuspended); otherwise a
// finger that goes down on a banner taps it (the banner's `tapped` runs with step 3's events)
// and is taken from the game (Input::claim).
// What is on screen is drawn over the game's GUI by an AdOverlay.
class AdSimulation : public EngineSystem {
 public:
  // The worker's mode is the build's (its own thread where there are threads) unless a test
  // asks for the other.
  explicit AdSimulation(World& world, WorkerThread::Mode workerMode = WorkerThread::kDefaultMode);
  ~AdSimulation() override;
  // The world's simulation, made on first use.
  static AdSimulation& of(World& world);

  World& world() const { return world_; }
  AdConfig& config() { return config_; }
  AdRule ruleFor(AdNetwork network, AdFormat format, const std::string& placement) const {
    return config_.ruleFor(network, format, placement);
  }

  // The network's library, made on first use.
  template <class L>
  L& library();

  // Whether the network raises its events on the worker thread; main thread by default.
  void setRaisesOnWorker(AdNetwork network, bool onWorker);
  bool raisesOnWorker(AdNetwork network) const;
  // Runs the event on the network's thread at the fixed point once the rule's latency has
  // passed, and never before the next frame.
  void deliver(AdNetwork network, const AdRule& latency, std::function<void()> event);
  void deliverNextFrame(AdNetwork network, std::function<void()> event);
  // For the hooks: runs the event at once on the network's thread.
  void raiseNow(AdNetwork network, std::function<void()> event);

  // Puts a full-screen ad on screen; `closed` runs as an event of its network when it closes,
  // told whether the countdown had run out. False (and nothing shown) while one is shown.
  bool present(ShownAd ad, bool autoClose, std::function<void(bool completed)> closed);
  const ShownAd* shownAd() const { return shown_ ? &shown_->ad : nullptr; }

  void showBanner(ShownBanner banner);
  void hideBanner(AdNetwork network, const std::string& placement);
  const std::vector<ShownBanner>& banners() const { return banners_; }

  AdStats& stats(AdNetwork network) { return stats_[static_cast<int>(network)]; }
  // One line per network: "Ads AdMob: requested 2, shown 1, banners shown 1, failed 0,
  // rewarded 0" (shown: full-screen ads).
  std::vector<std::string> summary() const;

  void readInput(World& world) override;

 private:
  struct Pending {
    AdNetwork network;
    std::int64_t dueFrame;
    double dueTime;  // game time
    std::function<void()> event;
  };
  struct Presentation {
    ShownAd ad;
    bool autoClose;
    std::int64_t frame;  // presented in; the countdown runs from the next
    std::function<void(bool)> closed;
  };

  void updateShownAd();
  void tapBanners();
  void runDueEvents();

  World& world_;
  // Made before the libraries and gone after them, which may hand it work until then.
  WorkerThread worker_;
  AdConfig config_;
  std::vector<std::unique_ptr<AdLibrary>> libraries_;
  std::vector<Pending> pending_;
  bool onWorker_[3] = {false, false, false};
  std::optional<Presentation> shown_;
  std::vector<ShownBanner> banners_;
  AdStats stats_[3];
  std::shared_ptr<AdOverlay> overlay_;
};

template <class L>
L& AdSimulation::library() {
  for (const auto& l : libraries_) {
    if (auto* match = dynamic_cast<L*>(l.get())) {
      return *match;
    }
  }
  auto made = std::make_unique<L>(*this);
  L& ref = *made;
  libraries_.push_back(std::move(made));
  return ref;
}

}  // namespace engine::ads
