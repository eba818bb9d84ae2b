#pragma once

#include <functional>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/AdLibrary.h"
#include "engine/adclients/admob/AdMobTypes.h"
#include "engine/adclients/admob/MainThreadExecutor.h"

namespace engine::ads::admob {

// The AdMob client library of a world. It raises every event on a worker thread of its own
// (at the ad libraries' fixed point of the frame, see AdSimulation); handlers that change the
// game's state post that work to mainThread(), which runs it at that point of the next frame,
// before the frame's events.
//
// Ads made with a sample ad-unit id (Google's published test ids) are test ads and carry the
// test mark.
class MobileAds : public AdLibrary {
 public:
  explicit MobileAds(AdSimulation& simulation);
  static MobileAds& of(World& world);

  // Only iOS pauses the app's clock behind a full-screen ad; kept for the record.
  void setPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
  bool pauseOnBackground() const { return pauseOnBackground_; }

  // Starts the library. `done` runs on the worker thread once the network answers (its
  // start-up latency), for this and every later call.
  void initialize(Behaviour& owner, std::function<void(const InitializationStatus&)> done);
  bool initialized() const { return initialized_; }

  // The app went to the background or came back (the device's focus), raised on the worker
  // thread at the fixed point of the frame that sees the change.
  AdEvent<AppState>& appStateChanged() { return appStateChanged_; }
  MainThreadExecutor& mainThread() { return executor_; }

  static bool isTestAdUnit(const std::string& adUnitId);

  void beforeEvents() override;

 private:
  bool pauseOnBackground_ = false;
  bool initialized_ = false;
  bool focused_;
  AdEvent<AppState> appStateChanged_{"AppStateChanged"};
  MainThreadExecutor executor_;
};

}  // namespace engine::ads::admob
