/*
 * Checks the rays a Camera casts through points of its view, and which camera a world takes as its
 * main one. Viewport points run from 0 to 1 and screen points count pixels, but both must lead to
 * the same ray. The expected directions are worked out from the field of view and the aspect,
 * independently of the camera's own code.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathUtil.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Camera;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;
using test::vectorNear;

namespace {

class CameraTest : public test::EngineFixture {
 protected:
  Camera& makeCamera(const std::string& name, Vector3 position, Quaternion rotation) {
    engine::SceneObject& o = spawn(name);
    o.transform().setPosition(position);
    o.transform().setRotation(rotation);
    return o.addComponent<Camera>();
  }
};

class CameraViewCentreTest : public CameraTest, public testing::WithParamInterface<Vector3> {};

TEST_P(CameraViewCentreTest, TheRayThroughTheCentreRunsAlongForwardFromTheNearPlane) {
  Camera& camera = makeCamera("Main Camera", {1, 2, 3}, Quaternion::fromEuler(GetParam()));
  const Vector3 forward = camera.transform().forward();
  // Both points are the middle of the view: (640, 400) is half of the 1280 x 800 screen.
  for (const Ray& ray :
       {camera.viewportPointToRay({0.5f, 0.5f, 0}), camera.screenPointToRay({640, 400, 0})}) {
    EXPECT_PRED_FORMAT3(vectorNear, ray.direction, forward, 1e-5f);
    // The ray starts on the near plane, 0.3 in front of the camera, and not at the camera's
    // position.
    EXPECT_PRED_FORMAT3(vectorNear, ray.origin, (Vector3{1, 2, 3} + forward * 0.3f), 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, CameraViewCentreTest,
                         testing::Values(Vector3{0, 0, 0}, Vector3{0, 90, 0}, Vector3{30, 0, 0},
                                         Vector3{-20, 135, 10}, Vector3{85, 200, 0}));

TEST_F(CameraTest, TheViewsCornersLieAtHalfTheFieldOfViewAndTheAspect) {
  Camera& camera = makeCamera("Main Camera", Vector3::zero(), Quaternion::identity());
  EXPECT_FLOAT_EQ(camera.aspect(), 1.6f);  // the 1280 x 800 screen
  // Half of a 60 degree vertical view: tan 30 is about 0.577, and 1.6 times that, 0.924, is the
  // half width at distance 1. The corner (0, 0) is the lower left, so both signs are negative.
  const float up = std::tan(30 * engine::MathUtil::kDeg2Rad);
  const Vector3 corner = Vector3{-up * 1.6f, -up, 1}.normalized();
  EXPECT_PRED_FORMAT3(vectorNear, camera.viewportPointToRay({0, 0, 0}).direction, corner, 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, camera.screenPointToRay({0, 0, 0}).direction, corner, 1e-5f);
  // The hit ray's aiming point, a little left of centre.
  EXPECT_LT(camera.viewportPointToRay({0.4666f, 0.5f, 0}).direction.x, 0);

  // tan 45 is 1, so with a square aspect the upper right corner lies along (1, 1, 1).
  camera.fieldOfView = 90;
  camera.setAspect(1);
  EXPECT_PRED_FORMAT3(vectorNear, camera.viewportPointToRay({1, 1, 0}).direction,
                      Vector3(Vector3{1, 1, 1}.normalized()), 1e-5f);
  // The square screen makes the aspect 1 again, this time from 1000 / 1000.
  world.screen().setSize(1000, 1000);
  camera.setAspect(0);  // follows the screen again
  EXPECT_FLOAT_EQ(camera.aspect(), 1);
}

// A camera counts as main only if it is marked, enabled and on an active object. Where two
// qualify, the one made first wins.
TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneMarkedMain) {
  EXPECT_FALSE(Camera::main(world));
  Camera& other = makeCamera("Radar Camera", Vector3::zero(), Quaternion::identity());
  EXPECT_FALSE(Camera::main(world));
  Camera& first = makeCamera("Main Camera", Vector3::zero(), Quaternion::identity());
  first.isMain = true;
  Camera& second = makeCamera("Spare", Vector3::zero(), Quaternion::identity());
  second.isMain = true;
  EXPECT_EQ(&*Camera::main(world), &first);
  first.setEnabled(false);
  EXPECT_EQ(&*Camera::main(world), &second);
  // Now the first is disabled, the second sits on an inactive object and the radar camera is
  // unmarked, so none is left.
  second.object().setActive(false);
  EXPECT_FALSE(Camera::main(world));
  (void)other;
}

}  // namespace
