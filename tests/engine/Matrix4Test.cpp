/*
 * Checks matrices against other code that should give the same answer: a scene object's transform
 * and the rays of a camera. Both comparisons run over one table of poses and need the fixture,
 * because transforms and cameras live on spawned objects. A separate test without a world fixes
 * the order in which products apply.
 */
#include "engine/math/Matrix4.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;
using test::vectorNear;

namespace {

struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// The third row joins turns about all three axes with uneven scale, so scaling after rotating
// would put points elsewhere.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 7}, {30, -45, 10}, {2, 0.5f, 1}},
    {{0, -1, 0}, {-80, 200, 0}, {1, 3, 1}},
};

class Matrix4Test : public test::EngineFixture, public testing::WithParamInterface<Pose> {};

TEST_P(Matrix4Test, TrsPlacesPointsAsTheTransformDoes) {
  const Pose& p = GetParam();
  engine::Transform& t = spawn("Thing").transform();
  t.setLocalPosition(p.position);
  t.setLocalEulerAngles(p.euler);
  t.setLocalScale(p.scale);
  const Matrix4 m = Matrix4::trs(p.position, Quaternion::fromEuler(p.euler), p.scale);
  // The origin shows the translation alone, since scale and rotation leave it in place.
  for (const Vector3 local : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
    EXPECT_PRED_FORMAT3(vectorNear, m.transformPoint(local), t.transformPoint(local), 1e-4f);
  }
}

// The projection of a camera's view puts a point seen through a viewport point back at that
// point: right is right and up is up on screen, whatever the camera's turn.
TEST_P(Matrix4Test, ThePerspectiveViewAgreesWithTheCamerasRays) {
  const Pose& p = GetParam();
  engine::SceneObject& o = spawn("Main Camera");
  // The pose's scale is left out, as the view is built from position and rotation alone.
  o.transform().setPosition(p.position);
  o.transform().setEulerAngles(p.euler);
  auto& camera = o.addComponent<engine::Camera>();
  const Matrix4 viewProjection = Matrix4::perspective(camera.fieldOfView, camera.aspect(),
                                                      camera.nearClipPlane, camera.farClipPlane) *
                                 Matrix4::view(o.transform().position(), o.transform().rotation());
  for (const Vector3 viewport : {Vector3{0.5f, 0.5f, 0}, Vector3{0.9f, 0.5f, 0},
                                 Vector3{0.25f, 0.75f, 0}, Vector3{0.1f, 0.05f, 0}}) {
    const engine::Ray ray = camera.viewportPointToRay(viewport);
    // The point 20 units along the ray has to lie between the near and far planes, or the depth
    // checks below fail.
    const Vector3 ndc = viewProjection.project(ray.origin + ray.direction * 20.0f);
    // Viewport coordinates run from 0 to 1 and projected ones from -1 to 1, so 0.9 maps to 0.8 and
    // 0.25 to -0.5.
    EXPECT_NEAR(ndc.x, 2 * viewport.x - 1, 1e-3f);
    EXPECT_NEAR(ndc.y, 2 * viewport.y - 1, 1e-3f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, Matrix4Test, testing::ValuesIn(kPoses));

TEST(Matrix4, ProductsApplyTheRightHandSideFirst) {
  const Matrix4 move = Matrix4::translation({1, 0, 0});
  const Matrix4 grow = Matrix4::scale({2, 2, 2});
  // Growing first gives (2, 2, 2), then the move makes x 3. With the factors swapped, (2, 1, 1) is
  // doubled to (4, 2, 2).
  EXPECT_PRED_FORMAT3(vectorNear, (move * grow).transformPoint({1, 1, 1}), (Vector3{3, 2, 2}),
                      1e-6f);
  EXPECT_PRED_FORMAT3(vectorNear, (grow * move).transformPoint({1, 1, 1}), (Vector3{4, 2, 2}),
                      1e-6f);
  EXPECT_EQ(move * Matrix4::identity(), move);
}

}  // namespace
