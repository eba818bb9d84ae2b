#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Log;

enum class ActivityIndicatorStyle {
  Small,
  Large,
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Hands a URL to the system's handler. The desktop backend starts a program without a shell.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

// Services of the device the game runs on. Notices (focus, low memory) raised by a backend
// are delivered to behaviours at the start of the next frame, on the main thread.
class Device {
 public:
  NetworkReachability reachability() const { return reachability_; }
  void setReachability(NetworkReachability r) { reachability_ = r; }

  bool hasFocus() const { return focused_; }
  void raiseFocus(bool focused) { pendingFocus_.push_back(focused); }
  void raiseLowMemory() { ++pendingLowMemory_; }
  // The handler stops with the owner: a subscription of a destroyed behaviour is dropped.
  void subscribeLowMemory(Behaviour& owner, std::function<void()> handler);

  // The device's local clock. It runs with real (unscaled) frame time from a fixed start, so
  // headless runs are repeatable; tests, scripts and the program set it.
  DateTime localTime() const { return clockSetAt_.plusSeconds(secondsSinceSet_); }
  void setLocalTime(DateTime time) {
    clockSetAt_ = time;
    secondsSinceSet_ = 0;
  }
  // Summed in double from the last setting, so frame steps do not round away.
  void advanceClock(double realSeconds) { secondsSinceSet_ += realSeconds; }
  static DateTime defaultLocalTime() { return *DateTime::fromFields(2026, 1, 1, 12, 0, 0); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The busy spinner. Nothing of the game stops it: a scene load that finds it running ends it
  // once the new scene has run its first whole frame (the World does), so that it shows while
  // the next scene loads and starts.
  void setActivityIndicatorStyle(ActivityIndicatorStyle style) { indicatorStyle_ = style; }
  ActivityIndicatorStyle activityIndicatorStyle() const { return indicatorStyle_; }
  void startActivityIndicator() { activityIndicator_ = true; }
  void stopActivityIndicator() { activityIndicator_ = false; }
  bool activityIndicatorShown() const { return activityIndicator_; }

  // Only http and https links go on (see isWebUrl): each is recorded, and handed to the opener
  // when the program set one, the URL as one argument. Anything else is logged and dropped;
  // false then.
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void setUrlOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }

  // Starts a platform action by its name (such as a system settings screen). The desktop and
  // headless devices have none of the phone's actions: the request is recorded and nothing is
  // started, so this returns false.
  bool startAction(const std::string& action);
  const std::vector<std::string>& requestedActions() const { return requestedActions_; }

 private:
  friend class World;
  struct LowMemoryHandler {
    Ref<Behaviour> owner;
    std::function<void()> handler;
  };

  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool focused_ = true;
  std::vector<bool> pendingFocus_;
  int pendingLowMemory_ = 0;
  std::vector<LowMemoryHandler> lowMemoryHandlers_;
  DateTime clockSetAt_ = defaultLocalTime();
  double secondsSinceSet_ = 0;
  bool quitRequested_ = false;
  bool activityIndicator_ = false;
  ActivityIndicatorStyle indicatorStyle_ = ActivityIndicatorStyle::Small;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> requestedActions_;
  std::unique_ptr<UrlOpener> opener_;
  Log* log_ = nullptr;  // the World's
};

}  // namespace engine
