/*
 * Gives a shown ad its title and places its close button.
 */
#include "engine/ads/ShownAd.h"

namespace engine::ads {

std::string ShownAd::title() const {
  std::string t(networkName(network));
  t += ' ';
  t += formatName(format);
  if (testMark) {
    t += " (test ad)";
  }
  return t;
}

// Scales with the height only: at 1280 by 800 the side is 100, at x 1130 and y 50.
Rect ShownAd::closeButton(int screenWidth, int screenHeight) {
  const float side = static_cast<float>(screenHeight) / 8.0f;
  return {static_cast<float>(screenWidth) - side * 1.5f, side * 0.5f, side, side};
}

}  // namespace engine::ads
