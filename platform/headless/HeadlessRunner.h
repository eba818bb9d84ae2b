#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/World.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/InputScript.h"

namespace platform {

// Drives a World without a window: a fixed step of 1/60 s and a seeded random generator, so
// the same content, script and seed give the same log every time.
class HeadlessRunner {
 public:
  static constexpr double kStep = FrameLoop::kStep;

  HeadlessRunner(engine::World& world, std::uint64_t seed);

  void setScript(InputScript script) { loop_.setScript(std::move(script)); }
  // Called after each frame with the number of frames run so far, over every run.
  void setAfterFrame(std::function<void(std::int64_t)> f) { loop_.setAfterFrame(std::move(f)); }

  // Runs until `frames` more frames have passed (forever when absent), the game asked to quit,
  // or `stop` became true; returns the frames run by this call. A later call goes on where the
  // last one stopped, script time included.
  std::int64_t run(std::optional<std::int64_t> frames, const std::atomic<bool>* stop = nullptr) {
    return loop_.run(frames, stop);
  }

 private:
  FrameLoop loop_;
};

}  // namespace platform
