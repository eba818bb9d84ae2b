#include "platform/headless/HeadlessRunner.h"

namespace platform {

HeadlessRunner::HeadlessRunner(engine::World& world, std::uint64_t seed) : world_(world) {
  world_.random().setSeed(seed);
}

std::int64_t HeadlessRunner::run(std::optional<std::int64_t> frames,
                                 const std::atomic<bool>* stop) {
  std::int64_t ran = 0;
  while ((!frames || ran < *frames) && !world_.device().quitRequested() &&
         !(stop && stop->load())) {
    if (script_) {
      // Frame time from the first run, counted in whole steps so that it never drifts.
      script_->applyDue(static_cast<double>(framesRun_) * kStep, world_);
    }
    world_.runFrame(kStep);
    ++ran;
    ++framesRun_;
    if (afterFrame_) {
      afterFrame_(framesRun_);
    }
  }
  return ran;
}

}  // namespace platform
