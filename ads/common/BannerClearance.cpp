/*
 * Pushes a GUI rectangle vertically off the shown banners, testing each banner against the
 * rectangle as moved so far; x, width and height stay as they came.
 */
#include "ads/common/BannerClearance.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/scene/World.h"

namespace ads {

engine::Rect clearOfBanners(engine::World& world, engine::Rect rect) {
  const auto* simulation = world.system<engine::ads::AdSimulation>();
  if (simulation == nullptr) {
    return rect;
  }
  const int W = world.screen().width();
  const int H = world.screen().height();
  for (const engine::ads::ShownBanner& banner : simulation->banners()) {
    const engine::Rect b = banner.rect(W, H);
    // Strict comparisons: edges that merely touch do not count as covered.
    const bool covered = b.xMin() < rect.x + rect.width && rect.x < b.xMax() &&
                         b.yMin() < rect.y + rect.height && rect.y < b.yMax();
    if (!covered) {
      continue;
    }
    // With H = 1080, a banner from y 0 to 100 moves the rectangle to 106; one from 980 to 1080
    // moves an 80 high rectangle to 980 - 80 - 6 = 894.
    if (b.center().y <= static_cast<float>(H) / 2) {
      rect.y = b.yMax() + kBannerGap;
    } else {
      rect.y = b.yMin() - rect.height - kBannerGap;
    }
  }
  return rect;
}

}  // namespace ads
