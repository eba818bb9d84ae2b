/*
 * Works out the titles and screen rectangles of shown ads, in GUI pixels, from the screen size
 * alone, so that drawing and tap tests can agree.
 */
#include "engine/adclients/ShownAd.h"

#include <algorithm>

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

// On 800 x 600 the side is 75, giving x 687.5 and y 37.5.
Rect ShownAd::closeButton(int screenWidth, int screenHeight) {
  const float side = static_cast<float>(screenHeight) / 8.0f;
  return {static_cast<float>(screenWidth) - side * 1.5f, side * 0.5f, side, side};
}

std::string ShownBanner::title() const {
  std::string t(networkName(network));
  t += " banner";
  if (testMark) {
    t += " (test ad)";
  }
  return t;
}

Rect ShownBanner::rect(int screenWidth, int screenHeight) const {
  const auto w = static_cast<float>(screenWidth);
  const auto h = static_cast<float>(screenHeight);
  const float height = h / 12.0f;
  // The minimum keeps a banner from being wider than a narrow screen.
  const float width = fullWidth ? w : std::min(w, height * 6.4f);
  const bool top = position.starts_with("top");
  const bool bottom = position.starts_with("bottom");
  const bool left = position.ends_with("Left");
  const bool right = position.ends_with("Right");
  // Without a left or right word it is centred: "bottomCenter" on 800 x 600 gives 320 x 50 at
  // (240, 550).
  const float x = left ? 0.0f : right ? w - width : (w - width) / 2;
  const float y = top ? 0.0f : bottom ? h - height : (h - height) / 2;
  return {x, y, width, height};
}

}  // namespace engine::ads
