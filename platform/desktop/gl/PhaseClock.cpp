/*
 * Stamps points within a frame into a Times record that clocks can share, and turns the gaps
 * between them into milliseconds.
 */
#include "platform/desktop/gl/PhaseClock.h"

namespace platform {
namespace {

const bool kRegistered = engine::EngineSystem::registerForEveryWorld([](engine::World&) {
  return std::make_unique<PhaseClock>(true, std::make_shared<PhaseClock::Times>());
});

double millis(PhaseClock::Clock::time_point from, PhaseClock::Clock::time_point to) {
  return to > from ? std::chrono::duration<double, std::milli>(to - from).count() : 0.0;
}

}  // namespace

double PhaseClock::Times::physicsMs() const {
  return millis(physicsStart, physicsEnd);
}

double PhaseClock::Times::behavioursMs() const {
  return millis(physicsEnd, stepsEnd);
}

void PhaseClock::physicsStep(engine::World& /*world*/) {
  if (first_) {
    // Setting both stamps makes the physics time 0 until a second clock moves the end on; without
    // one, that time counts as behaviours.
    times_->physicsStart = times_->physicsEnd = Clock::now();
  } else {
    times_->physicsEnd = Clock::now();
  }
}

void PhaseClock::animate(engine::World& /*world*/) {
  if (first_) {
    times_->stepsEnd = Clock::now();
  }
}

}  // namespace platform
