/*
 * Translates the Orvia enums to their text names and turns numeric codes into error kinds. Names
 * come from one table per enum through nameOf, while the code conversions use the enumerators'
 * order directly. Orvia.cpp sends rule codes through these conversions before a listener hears of
 * them.
 */
#include "engine/adclients/orvia/OrviaTypes.h"

#include "engine/adclients/EnumNames.h"

namespace engine::ads::orvia {

namespace {

constexpr EnumName<InitializationError> kInitializationErrors[] = {
    {InitializationError::Unknown, "UNKNOWN"},
    {InitializationError::InternalError, "INTERNAL_ERROR"},
    {InitializationError::InvalidArgument, "INVALID_ARGUMENT"},
    {InitializationError::AdBlockerDetected, "AD_BLOCKER_DETECTED"},
};

// The texts do not always follow the enumerator names: Initialize reads "INITIALIZE_FAILED" and
// Internal reads "INTERNAL_ERROR".
constexpr EnumName<LoadError> kLoadErrors[] = {
    {LoadError::Unknown, "UNKNOWN"},         {LoadError::Initialize, "INITIALIZE_FAILED"},
    {LoadError::Internal, "INTERNAL_ERROR"}, {LoadError::InvalidArgument, "INVALID_ARGUMENT"},
    {LoadError::NoFill, "NO_FILL"},          {LoadError::Timeout, "TIMEOUT"},
};

constexpr EnumName<ShowError> kShowErrors[] = {
    {ShowError::Unknown, "UNKNOWN"},
    {ShowError::NotInitialized, "NOT_INITIALIZED"},
    {ShowError::NotReady, "NOT_READY"},
    {ShowError::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
    {ShowError::NoConnection, "NO_CONNECTION"},
    {ShowError::AlreadyShowing, "ALREADY_SHOWING"},
    {ShowError::InternalError, "INTERNAL_ERROR"},
};

constexpr EnumName<BannerPosition> kPositions[] = {
    {BannerPosition::TopLeft, "topLeft"},
    {BannerPosition::TopCenter, "topCenter"},
    {BannerPosition::TopRight, "topRight"},
    {BannerPosition::BottomLeft, "bottomLeft"},
    {BannerPosition::BottomCenter, "bottomCenter"},
    {BannerPosition::BottomRight, "bottomRight"},
    {BannerPosition::Center, "center"},
};

}  // namespace

const char* errorName(InitializationError error) {
  return nameOf(error, kInitializationErrors, "UNKNOWN");
}

const char* errorName(LoadError error) {
  return nameOf(error, kLoadErrors, "UNKNOWN");
}

const char* errorName(ShowError error) {
  return nameOf(error, kShowErrors, "UNKNOWN");
}

// Relies on the enumerators running from 0 without gaps, with Timeout last. Code 4 gives NoFill;
// -1 and 6 are out of range and give Unknown. Inserting a kind shifts the codes after it, and one
// added behind Timeout needs a new upper bound.
LoadError loadErrorOf(int code) {
  return code >= 0 && code <= static_cast<int>(LoadError::Timeout) ? static_cast<LoadError>(code)
                                                                   : LoadError::Unknown;
}

// Works by position like loadErrorOf, with AdBlockerDetected as the upper bound: 2 gives
// InvalidArgument, 4 gives Unknown.
InitializationError initializationErrorOf(int code) {
  return code >= 0 && code <= static_cast<int>(InitializationError::AdBlockerDetected)
             ? static_cast<InitializationError>(code)
             : InitializationError::Unknown;
}

const char* positionName(BannerPosition position) {
  return nameOf(position, kPositions, "?");
}

}  // namespace engine::ads::orvia
