#pragma once

#include <array>

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where the sun's shadow maps lie: a near map over the first metres of the view, sharp at the
// archer's feet, and a far one out to kFarDistance. Each map is the light's orthographic view
// of the sphere round its slice of the camera's view, so its size stays the same as the
// camera turns, and its centre moves in whole texels, so shadow edges do not crawl.
class ShadowCascades {
 public:
  static constexpr int kCount = 2;
  static constexpr std::array<float, kCount> kSliceEnd{16.0f, 90.0f};  // metres ahead
  static constexpr std::array<int, kCount> kResolution{1024, 2048};    // texels per side
  // Metres toward the sun beyond the slice's sphere from which casters still throw shadows in.
  static constexpr float kCasterReach = 80.0f;

  struct Map {
    Matrix4 viewProjection;  // world to the map: x, y and depth from -1 to 1
    float texelMetres = 0;   // the ground one texel covers
  };
  using Maps = std::array<Map, kCount>;

  // For a camera at `position` turned by `rotation` (fieldOfView vertical, in degrees) and the
  // light travelling along unit `lightDirection`.
  static Maps fit(Vector3 position, Quaternion rotation, float fieldOfView, float aspect,
                  float near, Vector3 lightDirection);
};

}  // namespace engine
