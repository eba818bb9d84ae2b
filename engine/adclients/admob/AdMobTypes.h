#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ads::admob {

// The small value types of the AdMob library.

// Where a banner sits on screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* positionName(AdPosition position);

// A banner's size in density-independent pixels; the smart banner spans the screen's width at
// a height the library picks.
struct AdSize {
  int width = 0;
  int height = 0;
  bool smart = false;
  static AdSize smartBanner() { return {0, 0, true}; }
  static AdSize banner() { return {320, 50, false}; }
};

// What a load asks for.
struct AdRequest {
  std::vector<std::string> keywords;
};

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// An error of a load or a show, with the network's code and message.
struct AdError {
  int code = 0;
  std::string message;
};
using LoadAdError = AdError;

// The reward of a rewarded ad, as the network grants it.
struct Reward {
  double amount = 0;
  std::string type;
};

// The value of an impression, for a paid event.
struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;  // micros of the currency
};

enum class AppState { Background, Foreground };
// "Background" or "Foreground".
const char* appStateName(AppState state);

struct InitializationStatus {
  bool ready = true;
};

// The network's own code for a request that found no ad.
inline constexpr int kErrorNoFill = 3;

}  // namespace engine::ads::admob
