/*
 * Converts MAX banner positions and error codes to text, and integers to error codes. The two name
 * functions are switches and errorCodeOf walks its own list, so a new error code has to be entered
 * in both places.
 */
#include "engine/ads/applovin/MaxTypes.h"

namespace engine::ads::applovin {

const char* positionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft:
      return "topLeft";
    case BannerPosition::TopCenter:
      return "topCenter";
    case BannerPosition::TopRight:
      return "topRight";
    case BannerPosition::Centered:
      return "centered";
    case BannerPosition::CenterLeft:
      return "centerLeft";
    case BannerPosition::CenterRight:
      return "centerRight";
    case BannerPosition::BottomLeft:
      return "bottomLeft";
    case BannerPosition::BottomCenter:
      return "bottomCenter";
    case BannerPosition::BottomRight:
      return "bottomRight";
  }
  // Catches values that match no case, so the caller still gets a printable string.
  return "?";
}

const char* errorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Unspecified:
      return "Unspecified";
    case ErrorCode::NoFill:
      return "NoFill";
    case ErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case ErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case ErrorCode::NetworkError:
      return "NetworkError";
    case ErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case ErrorCode::NoNetwork:
      return "NoNetwork";
    case ErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case ErrorCode::SdkNotInitialized:
      return "SdkNotInitialized";
  }
  // An unlisted value shares the text of Unspecified, so the two cannot be told apart by name.
  return "Unspecified";
}

// Compares the integer with each listed code, and only a match yields that enumerator, so an
// unknown number is not cast into the enum. Unspecified is not in the list because the final
// return gives it anyway.
ErrorCode errorCodeOf(int code) {
  for (ErrorCode c : {ErrorCode::NoFill, ErrorCode::AdLoadFailed, ErrorCode::AdDisplayFailed,
                      ErrorCode::NetworkError, ErrorCode::NetworkTimeout, ErrorCode::NoNetwork,
                      ErrorCode::FullscreenAdAlreadyShowing, ErrorCode::SdkNotInitialized}) {
    if (static_cast<int>(c) == code) {
      return c;
    }
  }
  return ErrorCode::Unspecified;
}

}  // namespace engine::ads::applovin
