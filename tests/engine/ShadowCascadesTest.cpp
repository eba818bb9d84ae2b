/*
 * Checks the shadow maps that ShadowCascades::fit lays over a camera's view. One test walks sample
 * points through the view and asks that each, and a caster standing toward the sun from it,
 * projects into a map. The other fits again for a turned and shifted camera and asks that the
 * texel size and the texel grid stay put. Both judge a map only by its viewProjection and
 * texelMetres.
 */
#include "engine/render/ShadowCascades.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathUtil.h"

using engine::Quaternion;
using engine::ShadowCascades;
using engine::Vector3;

namespace {

struct View {
  const char* what;
  Vector3 camera;
  Vector3 turn;   // Euler degrees
  Vector3 light;  // where the light travels
};

const View kViews[] = {
    {"level, the sun from behind", {0, 2, 0}, {0, 0, 0}, {0.3f, -0.8f, 0.5f}},
    {"looking down, the sun from the side", {10, 5, -4}, {25, 70, 0}, {-0.9f, -0.3f, 0.1f}},
    {"looking up, the sun ahead", {-3, 1, 8}, {-15, 200, 0}, {0.1f, -0.5f, -0.9f}},
    {"the sun overhead", {0, 2, 0}, {5, 45, 0}, {0, -1, 0}},
};

constexpr float kFov = 60.0f;
constexpr float kAspect = 1.6f;
constexpr float kNear = 0.3f;

// A point `ahead` metres along the view, offset to a fraction of the view's edges.
Vector3 inView(const View& v, float ahead, float fx, float fy) {
  const Quaternion r = Quaternion::fromEuler(v.turn);
  // kFov is the vertical angle, and the aspect widens x only. tan 30° is about 0.577, so 10 m
  // ahead the top edge lies 5.77 m up and the side edge 9.24 m across.
  const float tanY = std::tan(0.5f * kFov * engine::MathUtil::kDeg2Rad);
  return v.camera + r * Vector3{fx * tanY * kAspect * ahead, fy * tanY * ahead, ahead};
}

bool inside(const engine::Matrix4& m, Vector3 p) {
  const Vector3 q = m.transformPoint(p);
  // The map covers -1 to 1 on all three axes, so a point outside its depth range fails as well as
  // one past its sides.
  return std::abs(q.x) <= 1.0f && std::abs(q.y) <= 1.0f && std::abs(q.z) <= 1.0f;
}

TEST(ShadowCascades, EveryPointOfTheViewOutToTheFarMapIsInAMap) {
  for (const View& v : kViews) {
    const auto maps = ShadowCascades::fit(v.camera, Quaternion::fromEuler(v.turn), kFov, kAspect,
                                          kNear, v.light.normalized());
    for (float ahead = kNear; ahead <= ShadowCascades::kSliceEnd.back(); ahead += 2.0f) {
      for (const float fx : {-1.0f, 0.0f, 1.0f}) {
        for (const float fy : {-1.0f, 0.0f, 1.0f}) {
          const Vector3 p = inView(v, ahead, fx, fy);
          const bool nearMap = inside(maps[0].viewProjection, p);
          EXPECT_TRUE(nearMap || inside(maps[1].viewProjection, p))
              << v.what << ": " << ahead << " m ahead at " << fx << ", " << fy;
          if (ahead <= ShadowCascades::kSliceEnd[0]) {
            EXPECT_TRUE(nearMap) << v.what << ": " << ahead << " m ahead is in the near map";
          }
          // What stands toward the sun from it still casts into the map.
          const Vector3 caster = p - v.light.normalized() * 30.0f;
          // The light vector points the way light travels, so subtracting it goes 30 m toward the
          // sun. Within the first slice either map may hold the caster; past it both operands ask
          // the far map.
          EXPECT_TRUE(
              inside(maps[ahead <= ShadowCascades::kSliceEnd[0] ? 0 : 1].viewProjection, caster) ||
              inside(maps[1].viewProjection, caster))
              << v.what << ": the caster over " << ahead << " m ahead";
        }
      }
    }
  }
}

TEST(ShadowCascades, TheMapsKeepTheirSizeAsTheCameraTurnsAndMoveInWholeTexels) {
  const Vector3 light = Vector3{0.45f, -0.75f, 0.5f}.normalized();
  const auto first =
      ShadowCascades::fit({0, 2, 0}, Quaternion::fromEuler({0, 0, 0}), kFov, kAspect, kNear, light);
  for (const float yaw : {10.0f, 95.0f, 230.0f}) {
    const auto turned = ShadowCascades::fit({0.013f, 2, 0.29f}, Quaternion::fromEuler({0, yaw, 0}),
                                            kFov, kAspect, kNear, light);
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_FLOAT_EQ(turned[i].texelMetres, first[i].texelMetres) << yaw;
      // The same world point lands on the texel grid at the same fraction of a texel.
      const auto resolution = static_cast<float>(ShadowCascades::kResolution[i]);
      auto texel = [&](const engine::Matrix4& m) {
        const Vector3 q = m.transformPoint({3.3f, 0.7f, -1.9f});
        return Vector3{(q.x * 0.5f + 0.5f) * resolution, (q.y * 0.5f + 0.5f) * resolution, 0};
      };
      const Vector3 a = texel(first[i].viewProjection);
      const Vector3 b = texel(turned[i].viewProjection);
      // remainder gives the signed distance to the nearest whole texel: a shift of 37.99 texels
      // yields -0.01 and passes, where a plain fraction of 0.99 would not.
      EXPECT_NEAR(std::remainder(a.x - b.x, 1.0f), 0.0f, 0.02f) << yaw;
      EXPECT_NEAR(std::remainder(a.y - b.y, 1.0f), 0.0f, 0.02f) << yaw;
    }
  }
  // The near map is the finer.
  EXPECT_LT(first[0].texelMetres, first[1].texelMetres);
  EXPECT_LT(first[0].texelMetres, 0.05f);
}

}  // namespace
