/*
 * Fits one orthographic light view to each slice of the camera's view, nearest first. The light's
 * axes are found once and shared; each slice then gets a bounding sphere, a centre snapped to
 * whole texels and a matrix built from both. A slice begins where the last one ended, so the loop
 * has to run in order.
 */
#include "engine/render/ShadowCascades.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

ShadowCascades::Maps ShadowCascades::fit(Vector3 position, Quaternion rotation, float fieldOfView,
                                         float aspect, float near, Vector3 lightDirection) {
  const Vector3 forward = rotation * Vector3::forward();
  const float tanY = std::tan(0.5f * fieldOfView * MathUtil::kDeg2Rad);
  const float tanX = tanY * aspect;
  const float spread2 = tanX * tanX + tanY * tanY;  // a corner's squared offset per metre ahead

  const Vector3 light = lightDirection.normalized();
  // A light along up would make the cross product vanish, so a nearly vertical one is crossed with
  // right instead.
  const Vector3 helper = std::abs(light.y) > 0.99f ? Vector3::right() : Vector3::up();
  const Vector3 right = Vector3::cross(helper, light).normalized();
  const Vector3 up = Vector3::cross(light, right);

  Maps maps;
  float from = near;
  for (int i = 0; i < kCount; ++i) {
    // Keeps a slice at least 1 m long: near 20 gives 20 to 21, then 21 to 90.
    const float to = std::max(kSliceEnd[static_cast<std::size_t>(i)], from + 1.0f);
    // The smallest sphere through the slice's near and far corners has its centre on the view
    // axis, no further out than the far plane.
    const float along = std::min(to, 0.5f * (to + from) * (1.0f + spread2));
    const float radius = std::sqrt((to - along) * (to - along) + spread2 * to * to);
    const Vector3 centre = position + forward * along;
    const auto resolution = static_cast<float>(kResolution[static_cast<std::size_t>(i)]);
    // With a 90 degree view and aspect 1 the first radius is 16 * sqrt(2), about 22.6 m, and a
    // texel 0.044 m.
    const float texel = 2.0f * radius / resolution;
    const float cx = std::floor(Vector3::dot(right, centre) / texel) * texel;
    const float cy = std::floor(Vector3::dot(up, centre) / texel) * texel;
    const float cz = Vector3::dot(light, centre);
    // Smaller values lie nearer the sun, so only this side is extended for casters.
    const float zNear = cz - radius - kCasterReach;
    const float zFar = cz + radius;

    Matrix4& m = maps[static_cast<std::size_t>(i)].viewProjection;
    const Vector3 rows[3] = {right / radius, up / radius, light * (2.0f / (zFar - zNear))};
    const float offsets[3] = {-cx / radius, -cy / radius, -(zFar + zNear) / (zFar - zNear)};
    for (int r = 0; r < 3; ++r) {
      m.at(r, 0) = rows[r].x;
      m.at(r, 1) = rows[r].y;
      m.at(r, 2) = rows[r].z;
      m.at(r, 3) = offsets[r];
    }
    maps[static_cast<std::size_t>(i)].texelMetres = texel;
    from = to;
  }
  return maps;
}

}  // namespace engine
