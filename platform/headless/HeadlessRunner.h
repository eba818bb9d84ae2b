#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/World.h"
#include "platform/headless/InputScript.h"

namespace platform {

// Drives a World without a window: a fixed step of 1/60 s and a seeded random generator, so
// the same content, script and seed give the same log every time.
class HeadlessRunner {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  HeadlessRunner(engine::World& world, std::uint64_t seed);

  void setScript(InputScript script) { script_ = std::move(script); }
  // Called after each frame with the number of frames run so far, over every run.
  void setAfterFrame(std::function<void(std::int64_t)> f) { afterFrame_ = std::move(f); }

  // Runs until `frames` more frames have passed (forever when absent), the game asked to quit,
  // or `stop` became true; returns the frames run by this call. A later call goes on where the
  // last one stopped, script time included.
  std::int64_t run(std::optional<std::int64_t> frames, const std::atomic<bool>* stop = nullptr);

 private:
  engine::World& world_;
  std::int64_t framesRun_ = 0;
  std::optional<InputScript> script_;
  std::function<void(std::int64_t)> afterFrame_;
};

}  // namespace platform
