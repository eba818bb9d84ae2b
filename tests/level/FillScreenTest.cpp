#include "level/FillScreen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

TEST(FillScreenTest, APlaneFiveUnitsBeyondTheNearPlaneFacesTheCameraAndCoversItsView) {
  engine::World world;
  world.screen().setSize(1280, 800);
  engine::SceneObject& eye = world.createObject("Main Camera");
  eye.transform().setPosition({1, 2, 3});
  eye.transform().setEulerAngles({0, 90, 0});  // looking along +x
  engine::Camera& camera = eye.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = 60;
  camera.nearClipPlane = 0.5f;
  engine::SceneObject& plane = world.createObject("Plane");
  plane.addComponent<FillScreen>();
  world.runFrames(1, 1.0 / 60);

  const engine::Transform& t = plane.transform();
  EXPECT_NEAR(engine::Vector3::distance(t.position(), {6.5f, 2, 3}), 0.0f, 1e-4f);
  // Its face normal, the local y axis, points back at the camera.
  const engine::Vector3 up = t.up();
  EXPECT_NEAR(up.x, -1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 0.0f, 1e-4f);
  const float s = 2 * 5.5f * std::tan(30.0f * 0.017453292f) / 10;
  EXPECT_NEAR(t.localScale().x, s * 1.6f, 1e-4f);
  EXPECT_NEAR(t.localScale().y, 1.0f, 1e-6f);
  EXPECT_NEAR(t.localScale().z, s, 1e-4f);
  // The plane's own z axis is the screen's up: its 10 units span the view's height.
  EXPECT_NEAR(std::abs(t.forward().y), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace test
