#pragma once

#include <cstdint>

#include "engine/World.h"

namespace platform {

// Drives a World without a window: a fixed step of 1/60 s and a seeded random generator, so
// the same content, input and seed give the same log every time.
class HeadlessRunner {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  HeadlessRunner(engine::World& world, std::uint64_t seed);

  // Runs until `frames` frames have passed or the game asked to quit; returns frames run.
  std::int64_t run(std::int64_t frames);

 private:
  engine::World& world_;
};

}  // namespace platform
