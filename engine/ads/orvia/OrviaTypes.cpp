/*
 * Maps the Orvia enums to fixed text and turns plain integer codes into enum values. A code goes
 * through loadErrorOf or initializationErrorOf first, where anything out of range becomes Unknown,
 * and errorName then gives its text. The returned strings are literals, so callers must not free
 * them and may keep the pointers.
 */
#include "engine/ads/orvia/OrviaTypes.h"

namespace engine::ads::orvia {

const char* errorName(InitializationError error) {
  switch (error) {
    case InitializationError::Unknown:
      return "UNKNOWN";
    case InitializationError::InternalError:
      return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case InitializationError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value that matches no case, such as one cast from an integer. With no
  // default label in the switch, compilers can warn about an enumerator left out.
  return "UNKNOWN";
}

const char* errorName(LoadError error) {
  switch (error) {
    case LoadError::Unknown:
      return "UNKNOWN";
    case LoadError::Initialize:
      return "INITIALIZE_FAILED";
    case LoadError::Internal:
      return "INTERNAL_ERROR";
    case LoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case LoadError::NoFill:
      return "NO_FILL";
    case LoadError::Timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* errorName(ShowError error) {
  switch (error) {
    case ShowError::Unknown:
      return "UNKNOWN";
    case ShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case ShowError::NotReady:
      return "NOT_READY";
    case ShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case ShowError::NoConnection:
      return "NO_CONNECTION";
    case ShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case ShowError::InternalError:
      return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

LoadError loadErrorOf(int code) {
  // Timeout is the upper bound, so an enumerator with a higher value would come out as Unknown
  // until the bound is moved. A code of -1 also gives Unknown.
  return code >= 0 && code <= static_cast<int>(LoadError::Timeout) ? static_cast<LoadError>(code)
                                                                   : LoadError::Unknown;
}

InitializationError initializationErrorOf(int code) {
  return code >= 0 && code <= static_cast<int>(InitializationError::AdBlockerDetected)
             ? static_cast<InitializationError>(code)
             : InitializationError::Unknown;
}

const char* positionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft:
      return "topLeft";
    case BannerPosition::TopCenter:
      return "topCenter";
    case BannerPosition::TopRight:
      return "topRight";
    case BannerPosition::BottomLeft:
      return "bottomLeft";
    case BannerPosition::BottomCenter:
      return "bottomCenter";
    case BannerPosition::BottomRight:
      return "bottomRight";
    case BannerPosition::Center:
      return "center";
  }
  // A value outside the cases gives "?", not the "UNKNOWN" of the error names.
  return "?";
}

}  // namespace engine::ads::orvia
