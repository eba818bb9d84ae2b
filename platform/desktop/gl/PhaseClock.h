#pragma once

#include <chrono>
#include <memory>

#include "engine/scene/EngineSystem.h"

namespace platform {

// Times the physics step and the behaviours' steps of each frame, for the debug overlay. One
// clock in every world of the desktop program marks the start of the physics step (it comes
// before the physics system) and the end of the steps (the animation phase); a second one,
// added once physics exists, marks the end of the physics step.
class PhaseClock : public engine::EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;
  struct Times {
    Clock::time_point physicsStart;
    Clock::time_point physicsEnd;
    Clock::time_point stepsEnd;
    double physicsMs() const;
    double behavioursMs() const;
  };

  PhaseClock(bool first, std::shared_ptr<Times> times) : first_(first), times_(std::move(times)) {}

  void physicsStep(engine::World& world) override;
  void animate(engine::World& world) override;

  bool first() const { return first_; }
  const std::shared_ptr<Times>& times() const { return times_; }

 private:
  bool first_;
  std::shared_ptr<Times> times_;
};

}  // namespace platform
