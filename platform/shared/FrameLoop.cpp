#include "platform/shared/FrameLoop.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "platform/shared/FrameClock.h"
#include "platform/shared/FramePlatform.h"
#include "platform/shared/OpenAlBackend.h"

namespace platform {

FrameLoop::FrameLoop(engine::World& world, Pace pace, const FrameClock* clock)
    : world_(world), pace_(clock != nullptr ? pace : Pace::Fixed), clock_(clock) {}

double FrameLoop::nextStep() {
  if (pace_ == Pace::Fixed) {
    return kStep;
  }
  const double now = clock_->seconds();
  const double step = lastReading_ ? std::clamp(now - *lastReading_, 0.0, kMaxFrameSeconds) : kStep;
  lastReading_ = now;
  return step;
}

void FrameLoop::moveListener() {
  if (audio_ == nullptr) {
    return;
  }
  if (engine::Ref<engine::Camera> camera = engine::Camera::main(world_)) {
    audio_->setListener(camera->transform().position(), camera->transform().rotation());
  }
}

void FrameLoop::frame(bool last) {
  const double step = nextStep();
  if (platform_ != nullptr) {
    platform_->pollInput(world_);
  }
  if (script_) {
    // A fixed step counts script time in whole steps, so that it never drifts.
    script_->applyDue(pace_ == Pace::Fixed ? static_cast<double>(framesRun_) * kStep : scriptTime_,
                      world_);
  }
  world_.runFrame(step);
  scriptTime_ += step;
  ++framesRun_;
  if (afterFrame_) {
    afterFrame_(framesRun_);
  }
  moveListener();
  if (platform_ != nullptr) {
    platform_->present(world_, last);
  }
}

std::int64_t FrameLoop::run(std::optional<std::int64_t> frames, const std::atomic<bool>* stop) {
  std::int64_t ran = 0;
  while ((!frames || ran < *frames) && !world_.device().quitRequested() &&
         !(stop && stop->load())) {
    ++ran;
    frame(frames && ran == *frames);
  }
  return ran;
}

}  // namespace platform
