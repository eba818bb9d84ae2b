#pragma once

#include <string>

namespace engine::ads::applovin {

// The small value types of the AppLovin MAX library.

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};
const char* positionName(BannerPosition position);

// The library's error codes; the simulated network's numeric codes map onto them.
enum class ErrorCode {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  SdkNotInitialized = -5601,
};
// "NoFill", "NetworkError", ...; "Unspecified" for a code the library does not know.
const char* errorCodeName(ErrorCode code);
ErrorCode errorCodeOf(int code);

struct ErrorInfo {
  ErrorCode code = ErrorCode::Unspecified;
  std::string message;
};

// What the library tells about the ad of an event.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName = "AppLovin";
  double revenue = 0;  // in dollars, for revenue-paid events
};

struct Reward {
  std::string label = "coins";
  int amount = 10;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

}  // namespace engine::ads::applovin
