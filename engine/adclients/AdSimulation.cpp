/*
 * Keeps the ads on screen and a queue of pending events, and moves both on once a frame in
 * readInput. Libraries queue their answers through deliver and deliverNextFrame; a closing ad and
 * a tapped banner queue theirs as due in the current frame. An event runs once both its frame and
 * its game time have come, on the main thread or the worker as its network is set. Queue order
 * decides the order of running, across both threads.
 */
#include "engine/adclients/AdSimulation.h"

#include <algorithm>
#include <utility>

#include "engine/gui/Gui.h"
#include "engine/scene/World.h"

namespace engine::ads {

// The overlay is shared with the GUI and reads this simulation through a reference at each
// repaint.
AdSimulation::AdSimulation(World& world, WorkerThread::Mode workerMode)
    : world_(world), worker_(workerMode), overlay_(std::make_shared<AdOverlay>(*this)) {
  Gui::of(world).addOverlay(overlay_);
}

AdSimulation::~AdSimulation() {
  // Events and libraries go first: they may point at each other, never at what comes after.
  pending_.clear();
  shown_.reset();
  libraries_.clear();
}

AdSimulation& AdSimulation::of(World& world) {
  if (AdSimulation* s = world.system<AdSimulation>()) {
    return *s;
  }
  return world.addSystem(std::make_unique<AdSimulation>(world));
}

void AdSimulation::setRaisesOnWorker(AdNetwork network, bool onWorker) {
  onWorker_[static_cast<int>(network)] = onWorker;
}

bool AdSimulation::raisesOnWorker(AdNetwork network) const {
  return onWorker_[static_cast<int>(network)];
}

// Asked in frame 10 at 2.0 s, a latency of 0.5 s is due in the first frame from 11 on whose time
// reaches 2.5 s; latencyFrames 3 is due in frame 13. With frames, dueTime stays 0 and holds
// nothing back.
void AdSimulation::deliver(AdNetwork network, const AdRule& latency, std::function<void()> event) {
  const Time& t = world_.time();
  Pending p{network, t.frameCount() + 1, 0.0, std::move(event)};
  if (latency.latencyFrames) {
    // Rules set in code do not pass the parser's range check, so 0 or less is raised to the next
    // frame here.
    p.dueFrame = t.frameCount() + std::max(1, *latency.latencyFrames);
  } else {
    p.dueTime = t.timePrecise() + latency.latencySeconds;
  }
  pending_.push_back(std::move(p));
}

void AdSimulation::deliverNextFrame(AdNetwork network, std::function<void()> event) {
  pending_.push_back({network, world_.time().frameCount() + 1, 0.0, std::move(event)});
}

// Either way the event has finished when this returns, since runAll waits for the worker.
void AdSimulation::raiseNow(AdNetwork network, std::function<void()> event) {
  if (raisesOnWorker(network)) {
    std::vector<std::function<void()>> batch;
    batch.push_back(std::move(event));
    worker_.runAll(std::move(batch));
  } else {
    event();
  }
}

// When this returns false, `closed` is dropped and will not run, so the caller has to report the
// failure itself. On success input stays suspended until updateShownAd closes the ad.
bool AdSimulation::present(ShownAd ad, bool autoClose, std::function<void(bool completed)> closed) {
  if (shown_) {
    return false;
  }
  shown_ = Presentation{std::move(ad), autoClose, world_.time().frameCount(), std::move(closed)};
  world_.input().setSuspended(true);
  return true;
}

void AdSimulation::showBanner(ShownBanner banner) {
  // Leaves one banner per network and placement, and moves one shown again to the end of the list,
  // which is the top for taps.
  hideBanner(banner.network, banner.placement);
  banners_.push_back(std::move(banner));
}

void AdSimulation::hideBanner(AdNetwork network, const std::string& placement) {
  std::erase_if(banners_, [&](const ShownBanner& b) {
    return b.network == network && b.placement == placement;
  });
}

std::vector<std::string> AdSimulation::summary() const {
  std::vector<std::string> lines;
  for (AdNetwork n : kAllNetworks) {
    const AdStats& s = stats_[static_cast<int>(n)];
    lines.push_back("Ads " + std::string(networkName(n)) + ": requested " +
                    std::to_string(s.requested) + ", shown " + std::to_string(s.shown) +
                    ", banners shown " + std::to_string(s.bannersShown) + ", failed " +
                    std::to_string(s.failed) + ", rewarded " + std::to_string(s.rewarded));
  }
  return lines;
}

void AdSimulation::readInput(World& /*world*/) {
  updateShownAd();
  tapBanners();
  // Counted by index because a hook may ask for a library not made yet, which grows the vector and
  // would invalidate iterators.
  for (std::size_t i = 0; i < libraries_.size(); ++i) {
    libraries_[i]->beforeEvents();
  }
  runDueEvents();
  for (std::size_t i = 0; i < libraries_.size(); ++i) {
    libraries_[i]->afterEvents();
  }
}

void AdSimulation::updateShownAd() {
  if (!shown_) {
    return;
  }
  ShownAd& ad = shown_->ad;
  if (world_.time().frameCount() > shown_->frame) {
    ad.secondsLeft = std::max(0.0, ad.secondsLeft - world_.time().unscaledDeltaTime());
  }
  // A skippable ad can close at once, so with autoClose it goes at the first update after it was
  // presented.
  bool close = shown_->autoClose && ad.canClose();
  const Rect button = ShownAd::closeButton(world_.screen().width(), world_.screen().height());
  for (Vector2 press : world_.input().suspendedPresses()) {
    // Touches count from the bottom-left corner, GUI rectangles from the top-left.
    const Vector2 gui{press.x, static_cast<float>(world_.screen().height()) - press.y};
    close = close || (ad.canClose() && button.contains(gui));
  }
  if (!close) {
    return;
  }
  // A skippable ad with a 5 s countdown closed after 2 s has 3 s left and counts as not completed.
  const bool completed = ad.secondsLeft <= 0;
  // `ad` refers into shown_, so whatever the event needs is taken out before the reset. Resetting
  // before the event runs also lets the callback present the next ad.
  std::function<void(bool)> closed = std::move(shown_->closed);
  const AdNetwork network = ad.network;
  shown_.reset();
  world_.input().setSuspended(false);
  // Due at once: this frame's events run it.
  pending_.push_back({network, world_.time().frameCount(), 0.0,
                      [closed = std::move(closed), completed] { closed(completed); }});
}

void AdSimulation::tapBanners() {
  if (shown_) {
    return;
  }
  const int width = world_.screen().width();
  const int height = world_.screen().height();
  std::vector<int> taken;
  for (const PointerEvent& e : world_.input().pointerEvents()) {
    if (e.kind != PointerEvent::Kind::Press) {
      continue;
    }
    // Touches count from the bottom-left corner, GUI rectangles from the top-left.
    const Vector2 gui{e.position.x, static_cast<float>(height) - e.position.y};
    // The banner shown last lies on top.
    for (auto b = banners_.rbegin(); b != banners_.rend(); ++b) {
      // On a screen 600 high, a press at y 590 becomes GUI y 10 and hits a top banner, which is 50
      // high.
      if (b->rect(width, height).contains(gui)) {
        // A banner without a handler still takes the finger.
        if (b->tapped) {
          pending_.push_back({b->network, world_.time().frameCount(), 0.0, b->tapped});
        }
        taken.push_back(e.fingerId);
        break;
      }
    }
  }
  // The banner takes the finger: the game's GUI under it never hears of it.
  for (int finger : taken) {
    world_.input().claim(finger);
  }
}

void AdSimulation::runDueEvents() {
  const std::int64_t frame = world_.time().frameCount();
  // A little slack so that a latency of whole frames is not missed by rounding.
  const double now = world_.time().timePrecise() + 1e-9;
  std::vector<Pending> due;
  std::vector<Pending> later;
  // Sorting keeps the queue order within both lists. pending_ is whole again before the first
  // event runs, so events may queue more while `due` is being walked.
  for (Pending& p : std::exchange(pending_, {})) {
    (p.dueFrame <= frame && p.dueTime <= now ? due : later).push_back(std::move(p));
  }
  pending_ = std::move(later);
  // Events made due meanwhile land in pending_ for a later frame.
  std::vector<std::function<void()>> batch;
  for (Pending& p : due) {
    if (raisesOnWorker(p.network)) {
      batch.push_back(std::move(p.event));
      continue;
    }
    // Worker events gathered so far must finish before a main-thread event runs. With A and B on
    // the worker, C on the main thread and D on the worker, the runs are {A, B}, C, {D}.
    worker_.runAll(std::exchange(batch, {}));
    p.event();
  }
  worker_.runAll(std::move(batch));
}

}  // namespace engine::ads
