#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/shared/InputScript.h"

namespace engine {
class World;
}

namespace platform {

class FrameClock;
class FramePlatform;
class OpenAlBackend;

// The frames of a run, the same for a window, a page and a headless run: the platform's input,
// the script's events that are due, the world's frame, the program's look at it, the listener
// moved to the main camera, and the drawing. A window runs its frames in a loop; a page calls
// frame() once per animation frame.
class FrameLoop {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kMaxFrameSeconds = 1.0 / 15.0;  // a stall does not fling objects

  // Fixed: every frame kStep of game time, so that a run is the same every time. RealTime: the
  // clock's time since the last frame (kStep for the first), from 0 to kMaxFrameSeconds.
  enum class Pace { Fixed, RealTime };

  // A RealTime loop reads `clock`, which outlives it; a Fixed one needs none.
  FrameLoop(engine::World& world, Pace pace, const FrameClock* clock = nullptr);

  void setScript(InputScript script) { script_ = std::move(script); }
  bool hasScript() const { return script_.has_value(); }
  // Input before each frame and drawing after it; none in a headless run.
  void setPlatform(FramePlatform* platform) { platform_ = platform; }
  // The sound whose listener follows the main camera; none without a device.
  void setAudio(OpenAlBackend* audio) { audio_ = audio; }
  // Called after each frame with the number of frames run so far, over every run.
  void setAfterFrame(std::function<void(std::int64_t)> f) { afterFrame_ = std::move(f); }

  // One frame; `last` tells the platform that no frame follows.
  void frame(bool last = false);
  // Runs until `frames` more frames have passed (forever when absent), the game asked to quit,
  // or `stop` became true; returns the frames run by this call. A later call goes on where the
  // last one stopped, script time included.
  std::int64_t run(std::optional<std::int64_t> frames, const std::atomic<bool>* stop = nullptr);

  std::int64_t framesRun() const { return framesRun_; }

 private:
  // The game time the coming frame runs, from the pace and the clock.
  double nextStep();
  void moveListener();

  engine::World& world_;
  Pace pace_;
  const FrameClock* clock_;
  FramePlatform* platform_ = nullptr;
  OpenAlBackend* audio_ = nullptr;
  std::optional<InputScript> script_;
  std::function<void(std::int64_t)> afterFrame_;
  std::int64_t framesRun_ = 0;
  double scriptTime_ = 0;  // seconds of frame time given to the world so far, at real time
  std::optional<double> lastReading_;
};

}  // namespace platform
