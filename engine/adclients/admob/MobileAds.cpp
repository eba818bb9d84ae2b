/*
 * Starts the AdMob library and does its per-frame work: beforeEvents() runs the posted actions
 * first, then compares the device's focus with the last one seen and raises appStateChanged on a
 * difference.
 */
#include "engine/adclients/admob/MobileAds.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/scene/World.h"

namespace engine::ads::admob {

MobileAds::MobileAds(AdSimulation& simulation)
    : AdLibrary(simulation), focused_(simulation.world().device().hasFocus()) {
  simulation.setRaisesOnWorker(AdNetwork::AdMob, true);
}

MobileAds& MobileAds::of(World& world) {
  return AdSimulation::of(world).library<MobileAds>();
}

void MobileAds::initialize(Behaviour& owner,
                           std::function<void(const InitializationStatus&)> done) {
  // An event made for this call alone ties done to its owner, and the callback carries it along by
  // copy.
  AdEvent<const InitializationStatus&> once("InitializationComplete");
  once.subscribe(owner, std::move(done));
  simulation().deliver(AdNetwork::AdMob, simulation().config().ruleForStart(AdNetwork::AdMob),
                       [this, once]() mutable {
                         // Set before the raise so that done already sees initialized() as true.
                         initialized_ = true;
                         once.raise(InitializationStatus{});
                       });
}

bool MobileAds::isTestAdUnit(const std::string& adUnitId) {
  return adUnitId.starts_with("ca-app-pub-3940256099942544/");
}

void MobileAds::beforeEvents() {
  // What was posted in earlier frames; this frame's posts wait for the next.
  executor_.runPosted();
  const bool focused = simulation().world().device().hasFocus();
  // The constructor read the starting focus, so the first frame raises nothing unless it changed.
  if (focused == focused_) {
    return;
  }
  focused_ = focused;
  simulation().raiseNow(AdNetwork::AdMob, [this, focused] {
    appStateChanged_.raise(focused ? AppState::Foreground : AppState::Background);
  });
}

}  // namespace engine::ads::admob
