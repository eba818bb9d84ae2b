#include "player/ZoomCamera.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Vector3;

namespace {

// A pivot at the origin with the camera 4 m behind it, looking along +z; the obstruction test
// runs from the pivot.
class ZoomCameraTest : public test::EngineFixture {
 protected:
  ZoomCamera& makeCamera(float zoom) {
    engine::SceneObject& pivot = spawn("Pivot");
    camera = &spawn("Camera", &pivot);
    camera->transform().setLocalPosition({0.0f, 0.0f, -4.0f});
    ZoomCamera& z = camera->addComponent<ZoomCamera>();
    z.origin = &pivot.transform();
    z.zoom = zoom;
    return z;
  }
  // A thin wall across the view, its near face at z = -0.9.
  engine::SceneObject& wall(int layer) {
    engine::SceneObject& w = spawn("Wall");
    w.setLayer(layer);
    w.transform().setPosition({0.0f, 0.0f, -1.0f});
    w.addComponent<engine::BoxCollider>().size = {4.0f, 4.0f, 0.2f};
    return w;
  }

  engine::SceneObject* camera = nullptr;
};

TEST_F(ZoomCameraTest, ClampsTheRequestedZoomAtTheFirstFrame) {
  struct Clamp {
    float zoom;
    float held;
  };
  for (const Clamp& c : {Clamp{8.0f, 5.0f}, Clamp{-8.0f, -5.0f}, Clamp{2.5f, 2.5f}}) {
    ZoomCamera& z = makeCamera(c.zoom);
    stepFrames(1);
    EXPECT_EQ(z.zoom, c.held) << "zoom " << c.zoom;
  }
}

struct ObstructionCase {
  const char* name;
  int wallLayer;  // -1: no wall
  bool smoothZoomIn;
  float target;
  bool jumps;  // currentZoom is at the target after one frame
};

class ZoomObstructionTest : public ZoomCameraTest,
                            public testing::WithParamInterface<ObstructionCase> {};

TEST_P(ZoomObstructionTest, AimsAtWhatTheLineCastFromTheOriginMeets) {
  const ObstructionCase& c = GetParam();
  if (c.wallLayer >= 0) {
    wall(c.wallLayer);
  }
  ZoomCamera& z = makeCamera(2.0f);
  z.smoothZoomIn = c.smoothZoomIn;
  stepFrames(1);
  EXPECT_NEAR(z.targetZoom, c.target, 1e-4f);
  EXPECT_EQ(std::abs(z.currentZoom - c.target) < 1e-4f, c.jumps) << "currentZoom " << z.currentZoom;
  stepFrames(600);
  EXPECT_NEAR(z.currentZoom, c.target, 1e-3f);
  // The distance is worked out only; the camera stays where the scene put it.
  EXPECT_EQ(camera->transform().localPosition(), (Vector3{0.0f, 0.0f, -4.0f}));
}

// The wanted point is 2 m ahead of the camera, at z = -2; a wall at z = -0.9 lies between it
// and the pivot: |(0, 0, -0.9) + forward - (0, 0, -4)| = 4.1.
INSTANTIATE_TEST_SUITE_P(
    Walls, ZoomObstructionTest,
    testing::Values(ObstructionCase{"Clear", -1, false, 2.0f, true},
                    ObstructionCase{"WallZoomsOutAtOnce", 0, false, 4.1f, true},
                    ObstructionCase{"WallZoomsOutSmoothly", 0, true, 4.1f, false},
                    ObstructionCase{"IgnoreRaycastLayer", 2, false, 2.0f, true},
                    ObstructionCase{"LayerEight", 8, false, 2.0f, true}),
    [](const testing::TestParamInfo<ObstructionCase>& param) { return param.param.name; });

TEST_F(ZoomCameraTest, ClosingInIsAlwaysSmoothed) {
  engine::SceneObject& w = wall(0);
  ZoomCamera& z = makeCamera(2.0f);
  stepFrames(1);
  ASSERT_NEAR(z.currentZoom, 4.1f, 1e-4f);
  w.setActive(false);
  stepFrames(1);
  EXPECT_NEAR(z.targetZoom, 2.0f, 1e-4f);
  EXPECT_GT(z.currentZoom, 2.0f + 1e-3f);
  EXPECT_LT(z.currentZoom, 4.1f);
  stepSeconds(6.0);
  EXPECT_NEAR(z.currentZoom, 2.0f, 1e-3f);
}

}  // namespace
