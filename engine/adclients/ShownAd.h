#pragma once

#include <functional>
#include <string>

#include "engine/adclients/AdFormat.h"
#include "engine/adclients/AdNetwork.h"
#include "engine/math/Rect.h"

namespace engine::ads {

// The full-screen ad on screen, for a renderer to draw and for tests to read: it covers the
// whole screen, shows its network and format, a test mark for test ads, and a countdown; its
// close button (top right) takes a tap once the countdown has run out, or at once when the
// ad can be skipped.
struct ShownAd {
  AdNetwork network = AdNetwork::AdMob;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  bool testMark = false;
  double secondsLeft = 0;  // of the countdown, real time
  bool skippable = false;

  bool canClose() const { return skippable || secondsLeft <= 0; }
  // "AdMob interstitial", with " (test ad)" for a test ad.
  std::string title() const;
  // GUI pixels, origin top-left: a square of an eighth of the screen's height, inset by half
  // of that from the top-right corner.
  static Rect closeButton(int screenWidth, int screenHeight);
};

// A banner on screen: the library's position name ("top", "bottomCenter", "centerLeft", ...).
struct ShownBanner {
  AdNetwork network = AdNetwork::AdMob;
  std::string placement;
  std::string position;
  bool testMark = false;
  bool fullWidth = false;  // AdMob's smart banner spans the screen's width
  // Run as an event of its network when a finger goes down on the banner.
  std::function<void()> tapped;

  // "AdMob banner", with " (test ad)" for a test ad.
  std::string title() const;
  // GUI pixels, origin top-left: a twelfth of the screen's height tall, 6.4 times as wide (the
  // 320 x 50 shape) or the whole width, placed by the position's words: top, bottom or the
  // middle; left, right or centred.
  Rect rect(int screenWidth, int screenHeight) const;
};

}  // namespace engine::ads
