#pragma once

#include <functional>
#include <string>

namespace engine::ads::orvia {

// The small value types of the Orvia library.

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  NoConnection,
  AlreadyShowing,
  InternalError
};
// How a shown ad ended.
enum class CompletionState { Completed, Skipped, Unknown };

// "NO_FILL", "NOT_READY", ...: the library's names of its error kinds.
const char* errorName(InitializationError error);
const char* errorName(LoadError error);
const char* errorName(ShowError error);
// The simulated network's numeric codes map onto the error kinds by their order.
LoadError loadErrorOf(int code);
InitializationError initializationErrorOf(int code);

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
  Center
};
const char* positionName(BannerPosition position);

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
  std::function<void()> clickCallback;
  std::function<void()> hideCallback;
  std::function<void()> showCallback;
};

}  // namespace engine::ads::orvia
