#include "apps/stagbow/autoplay/AdCloser.h"

#include "apps/stagbow/autoplay/Tapper.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/scene/World.h"

namespace autoplay {

bool AdCloser::step(engine::World& world, Tapper& tapper) {
  const engine::ads::ShownAd* ad = engine::ads::AdSimulation::of(world).shownAd();
  // One ad that follows another at once shows another title or a fresh countdown.
  const bool another =
      ad != nullptr && covering_ && (ad->title() != title_ || ad->secondsLeft > secondsLeft_);
  if (covering_ && (ad == nullptr || another)) {
    closed_ += tapped_ ? 1 : 0;
    covering_ = false;
  }
  if (ad == nullptr) {
    return false;
  }
  if (!covering_) {
    covering_ = true;
    tapped_ = false;
    ++shown_;
  }
  title_ = ad->title();
  secondsLeft_ = ad->secondsLeft;
  const double now = world.time().realtimeSinceStartup();
  if (ad->canClose() && tapper.ready(now)) {
    // The ad lies over everything, banners included.
    const engine::Rect close =
        engine::ads::ShownAd::closeButton(world.screen().width(), world.screen().height());
    tapper.tap(world, close.center(), now, true);
    tapped_ = true;
  }
  return true;
}

}  // namespace autoplay
