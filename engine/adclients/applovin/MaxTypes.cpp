/*
 * Maps MAX banner positions and error codes to text, and raw integers back to error codes. One
 * table per enum drives the lookups, and kErrorCodes serves both directions, so a row added there
 * extends errorCodeName and errorCodeOf together.
 */
#include "engine/adclients/applovin/MaxTypes.h"

#include "engine/adclients/EnumNames.h"

namespace engine::ads::applovin {

namespace {

constexpr EnumName<BannerPosition> kPositions[] = {
    {BannerPosition::TopLeft, "topLeft"},         {BannerPosition::TopCenter, "topCenter"},
    {BannerPosition::TopRight, "topRight"},       {BannerPosition::Centered, "centered"},
    {BannerPosition::CenterLeft, "centerLeft"},   {BannerPosition::CenterRight, "centerRight"},
    {BannerPosition::BottomLeft, "bottomLeft"},   {BannerPosition::BottomCenter, "bottomCenter"},
    {BannerPosition::BottomRight, "bottomRight"},
};

constexpr EnumName<ErrorCode> kErrorCodes[] = {
    {ErrorCode::Unspecified, "Unspecified"},
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::AdLoadFailed, "AdLoadFailed"},
    {ErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {ErrorCode::NetworkError, "NetworkError"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {ErrorCode::SdkNotInitialized, "SdkNotInitialized"},
};

}  // namespace

const char* positionName(BannerPosition position) {
  return nameOf(position, kPositions, "?");
}

// Falls back to the same text as the Unspecified row, so an unlisted code reads like an
// unspecified one.
const char* errorCodeName(ErrorCode code) {
  return nameOf(code, kErrorCodes, "Unspecified");
}

// Compares numeric values row by row because the codes are sparse and mostly negative, which rules
// out a range check. 204 gives NoFill; 7 matches no row and gives Unspecified.
ErrorCode errorCodeOf(int code) {
  for (const EnumName<ErrorCode>& known : kErrorCodes) {
    if (static_cast<int>(known.value) == code) {
      return known.value;
    }
  }
  return ErrorCode::Unspecified;
}

}  // namespace engine::ads::applovin
