#pragma once

// Class-wide value of the movement controller: the archer walks while myTimer is above 0 and
// runs once it has counted below 0.
struct PlayerRelativeControlState {
  struct Defaults {
    static constexpr float myTimer = 0.0F;
  };

  static inline float myTimer = Defaults::myTimer;

  static void reset() { myTimer = Defaults::myTimer; }
};
