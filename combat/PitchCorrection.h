#pragma once

#include <optional>

// The vertical launch correction of an arrow, chosen from the aiming camera's pitch. Bands are
// open intervals tested in a fixed order, the first match winning; some pitches (whole degrees
// among them) fall in no band, and the caller then keeps its last correction.
class PitchCorrection {
 public:
  PitchCorrection() = delete;

  // pitchDegrees as an Euler x angle in [0, 360); empty when no band holds it.
  static std::optional<float> forPitch(float pitchDegrees);
};
