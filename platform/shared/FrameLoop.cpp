#include "platform/shared/FrameLoop.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "platform/shared/FrameClock.h"
#include "platform/shared/FramePlatform.h"
#include "platform/shared/OpenAlBackend.h"

namespace platform {
namespace {

// Clock readings a whole number of ticks apart count as whole ticks despite rounding.
constexpr double kTickSlack = 1e-7;

}  // namespace

FrameLoop::FrameLoop(engine::World& world, Pace pace, const FrameClock* clock)
    : world_(world), pace_(clock != nullptr ? pace : Pace::Fixed), clock_(clock) {}

int FrameLoop::ticksDue() {
  if (pace_ == Pace::Fixed) {
    return 1;
  }
  const double now = clock_->seconds();
  if (!lastReading_) {
    lastReading_ = now;
    return 1;
  }
  owed_ += std::clamp(now - *lastReading_, 0.0, kMaxTicksPerFrame * kStep);
  lastReading_ = now;
  const int due = std::min(kMaxTicksPerFrame, static_cast<int>((owed_ + kTickSlack) / kStep));
  owed_ = std::max(0.0, owed_ - due * kStep);
  return due;
}

void FrameLoop::moveListener() {
  if (audio_ == nullptr) {
    return;
  }
  if (engine::Ref<engine::Camera> camera = engine::Camera::main(world_)) {
    audio_->setListener(camera->transform().position(), camera->transform().rotation());
  }
}

void FrameLoop::tick() {
  if (platform_ != nullptr) {
    platform_->tickInput(world_);
  }
  if (script_) {
    // Script time counts whole ticks, so that it never drifts.
    script_->applyDue(static_cast<double>(framesRun_) * kStep, world_);
  }
  world_.runFrame(kStep);
  ++framesRun_;
  if (afterFrame_) {
    afterFrame_(framesRun_);
  }
}

int FrameLoop::frame(std::optional<std::int64_t> tickLimit, const std::atomic<bool>* stop) {
  if (platform_ != nullptr) {
    platform_->pollInput(world_);
  }
  int due = ticksDue();
  if (tickLimit) {
    due = static_cast<int>(std::min<std::int64_t>(due, *tickLimit));
  }
  int ran = 0;
  while (ran < due && !world_.device().quitRequested() && !(stop && stop->load())) {
    tick();
    ++ran;
  }
  const bool last = tickLimit && ran == *tickLimit;
  // The picture stands between the last two ticks by the part of a tick owed; a fixed pace and
  // the last picture of a run show the last tick itself.
  blend_ = pace_ == Pace::Fixed || last ? 1.0 : std::min(1.0, owed_ / kStep);
  if (engine::RenderPhase* phase = world_.system<engine::RenderPhase>();
      phase != nullptr && pace_ == Pace::RealTime) {
    phase->collectBetweenTicks(world_, static_cast<float>(blend_));
  }
  moveListener();
  if (platform_ != nullptr) {
    platform_->present(world_, last);
  }
  return ran;
}

std::int64_t FrameLoop::run(std::optional<std::int64_t> ticks, const std::atomic<bool>* stop) {
  std::int64_t ran = 0;
  while ((!ticks || ran < *ticks) && !world_.device().quitRequested() && !(stop && stop->load())) {
    ran += frame(ticks ? std::optional<std::int64_t>(*ticks - ran) : std::nullopt, stop);
  }
  return ran;
}

}  // namespace platform
