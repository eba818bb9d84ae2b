#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Counts the ground a walker covers and says when its next step falls due: one for each stride
// travelled, so that steps quicken with the pace and stop when it stands. Only level travel
// counts (climbing or falling is no stride), and a move longer than kJump in one go is taken
// as a teleport that starts the count afresh.
class StepCadence {
 public:
  static constexpr float kJump = 5.0f;  // metres in one call

  // Starts counting from `at`; the first step falls half a stride on.
  void reset(Vector3 at, float stride);
  // The walker is at `at` now; true when the travel since the last step reached `stride`
  // (metres; nothing is ever due for a stride that is not positive).
  bool advance(Vector3 at, float stride);
  // Moves to `at` without counting the way (as in the air); the travel so far is kept.
  void follow(Vector3 at);

 private:
  Vector3 last_;
  float travelled_ = 0;  // metres since the last step
  bool started_ = false;
};

}  // namespace engine
