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

// The game clock of a window, a page and a headless run. The game runs in ticks of exactly
// kStep of game time, each one whole frame of the world (input, set-ups, steps, physics,
// animation, callbacks, GUI passes, scene loads), so the game is the same on every display; the
// picture is drawn once per drawn frame. A tick is the unit of game time everywhere: a script's
// times, --frames and the frames counted after each one are ticks.
//
// A drawn frame takes the platform's input, runs the ticks that are due, then draws. At a fixed
// pace one tick is due per drawn frame. At real time the clock's time since the last drawn
// frame (at most kMaxTicksPerFrame ticks' worth, so that a stall does not fling objects and a
// slow machine falls behind real time instead of lengthening a tick) adds to what is owed, and
// as many whole ticks run as it holds; what is left, a part of a tick, says how far the picture
// stands between the last two ticks' poses, so that a display faster than the ticks moves
// smoothly. A window calls run(); a page calls frame() once per animation frame.
class FrameLoop {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxTicksPerFrame = 4;

  // Fixed: one tick per drawn frame, drawn as it ends, so that a run is the same every time and
  // its pictures are those of whole ticks. RealTime: the ticks the clock asks for.
  enum class Pace { Fixed, RealTime };

  // A RealTime loop reads `clock`, which outlives it; a Fixed one needs none.
  FrameLoop(engine::World& world, Pace pace, const FrameClock* clock = nullptr);

  void setScript(InputScript script) { script_ = std::move(script); }
  bool hasScript() const { return script_.has_value(); }
  // Input before the ticks and each tick, and drawing after them; none in a headless run.
  void setPlatform(FramePlatform* platform) { platform_ = platform; }
  // The sound whose listener follows the main camera; none without a device.
  void setAudio(OpenAlBackend* audio) { audio_ = audio; }
  // Called after each tick with the number of ticks run so far, over every run.
  void setAfterFrame(std::function<void(std::int64_t)> f) { afterFrame_ = std::move(f); }

  // One drawn frame, of at most `tickLimit` ticks; it is the last of a run, drawn as its last
  // tick ended, when it reaches them. Its ticks end early when the game asks to quit or `stop`
  // becomes true. Returns the ticks it ran.
  int frame(std::optional<std::int64_t> tickLimit = std::nullopt,
            const std::atomic<bool>* stop = nullptr);
  // Runs drawn frames until `ticks` more ticks have passed (forever when absent), the game
  // asked to quit, or `stop` became true; returns the ticks run by this call. A later call goes
  // on where the last one stopped, script time included.
  std::int64_t run(std::optional<std::int64_t> ticks, const std::atomic<bool>* stop = nullptr);

  std::int64_t framesRun() const { return framesRun_; }
  // How far the last drawn picture stood from the tick before the last (0) to the last (1).
  double blend() const { return blend_; }

 private:
  // The ticks the coming drawn frame owes, from the pace and the clock.
  int ticksDue();
  void tick();
  void moveListener();

  engine::World& world_;
  Pace pace_;
  const FrameClock* clock_;
  FramePlatform* platform_ = nullptr;
  OpenAlBackend* audio_ = nullptr;
  std::optional<InputScript> script_;
  std::function<void(std::int64_t)> afterFrame_;
  std::int64_t framesRun_ = 0;
  std::optional<double> lastReading_;
  double owed_ = 0;  // real seconds not run yet, less than a tick between drawn frames
  double blend_ = 1;
};

}  // namespace platform
