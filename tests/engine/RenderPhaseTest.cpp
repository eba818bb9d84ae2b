/*
 * Sets up small scenes, steps the world and checks the picture description that RenderPhase
 * gathers from them: models, camera, light, ground, water, shadows, grass and the activity
 * indicator. The tests change components, let frame() run the world on, and read the RenderFrame
 * it returns; results to be compared across calls, such as a mesh or the indicator's dots, are
 * first copied out. The between-ticks tests instead run a tick, a change and another tick, then
 * ask for the picture halfway, and that needs the phase to have been asked for such a picture
 * beforehand.
 */
#include "engine/render/RenderPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/ActivityIndicator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"
#include "tests/engine/MathAssertions.h"

using engine::MeshRenderer;
using engine::Model;
using engine::RenderFrame;
using engine::RenderPhase;
using engine::Vector3;
using test::vectorNear;

namespace {

class RenderPhaseTest : public test::EngineFixture {
 protected:
  // The phase is fetched before the step, so it exists while the ticks run. A call steps the world
  // again, so expectations on neighbouring lines that call frame() read different ticks of a scene
  // that must hold still.
  const RenderFrame& frame() {
    RenderPhase& phase = RenderPhase::of(world);
    stepFrames();
    return phase.frame();
  }
  MeshRenderer& shape(const std::string& name, const char* mesh, Vector3 position = {}) {
    engine::SceneObject& o = spawn(name);
    o.transform().setPosition(position);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    return r;
  }
};

// Items come in the order the objects were spawned, so index 0 is the box until its renderer is
// switched off, and then the ball moves up to 0. Both switches count: the renderer's own flag and
// the active state of its object.
TEST_F(RenderPhaseTest, EveryEnabledRendererOnAnActiveObjectIsDrawnAndNoOther) {
  MeshRenderer& box = shape("Box", "box", {1, 2, 3});
  MeshRenderer& ball = shape("Ball", "sphere");
  ball.color = engine::Color::red();
  ASSERT_EQ(frame().items.size(), 2u);
  EXPECT_EQ(frame().items[0].mesh, engine::PrimitiveMesh::get(engine::PrimitiveType::Box));
  // Sending the local origin through the model matrix yields the object's world position, so this
  // checks the translation alone.
  EXPECT_PRED_FORMAT3(vectorNear, frame().items[0].model.transformPoint({}), (Vector3{1, 2, 3}),
                      1e-6f);
  EXPECT_EQ(frame().items[1].color, engine::Color::red());

  // The game switches renderers through the base class.
  box.object().getComponent<engine::Renderer>()->setEnabled(false);
  ASSERT_EQ(frame().items.size(), 1u);
  EXPECT_EQ(frame().items[0].color, engine::Color::red());
  ball.object().setActive(false);
  EXPECT_TRUE(frame().items.empty());
  box.setEnabled(true);
  ball.object().setActive(true);
  EXPECT_EQ(frame().items.size(), 2u);
}

// A part's place is the renderer's object, then the named node, then the part's own offset: 10 +
// 0.5 along x and 1 + 0.1 along y gives (10.5, 1.1, 0). Its colour is the part's times the
// renderer's, channel by channel: (1, 0.5, 1) by (0.5, 1, 1) gives (0.5, 0.5, 1).
TEST_F(RenderPhaseTest, AModelsPartsFollowTheirNodesAndTakeTheRenderersTint) {
  engine::SceneObject& archer = spawn("Archer");
  engine::SceneObject& hand = spawn("Hand", &spawn("Arm", &archer));
  hand.transform().setLocalPosition({0.5f, 1, 0});
  auto& r = archer.addComponent<MeshRenderer>();
  Model::Part onHand;
  // The path starts below the object that holds the renderer, so "Archer" is not part of it.
  onHand.node = "Arm/Hand";
  onHand.position = {0, 0.1f, 0};
  onHand.color = {1, 0.5f, 1, 1};
  Model::Part lost;
  lost.node = "Arm/Nowhere";
  lost.shape = engine::PrimitiveType::Sphere;
  r.model = std::make_shared<const Model>("archer", std::vector<Model::Part>{onHand, lost});
  r.color = {0.5f, 1, 1, 1};
  archer.transform().setPosition({10, 0, 0});

  const RenderFrame& f = frame();
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_PRED_FORMAT3(vectorNear, f.items[0].model.transformPoint({}), (Vector3{10.5f, 1.1f, 0}),
                      1e-5f);
  EXPECT_EQ(f.items[0].color, (engine::Color{0.5f, 0.5f, 1, 1}));
  // A node the object lacks leaves the part on the object.
  EXPECT_PRED_FORMAT3(vectorNear, f.items[1].model.transformPoint({}), (Vector3{10, 0, 0}), 1e-5f);
  // The node's pose is read again for the new frame: the hand is now 2 m up, and the part's 0.1 m
  // offset is added to that.
  hand.transform().setLocalPosition({0, 2, 0});  // animation moves the bone
  EXPECT_PRED_FORMAT3(vectorNear, frame().items[0].model.transformPoint({}), (Vector3{10, 2.1f, 0}),
                      1e-5f);
}

// The field of view is the vertical angle: the projection's (1, 1) entry depends on it alone,
// while the (0, 0) entry is also divided by width over height, here 1000 / 500.
TEST_F(RenderPhaseTest, TheMainCameraGivesTheViewWithTheScreensAspect) {
  EXPECT_FALSE(frame().hasCamera);
  engine::SceneObject& o = spawn("Main Camera");
  auto& camera = o.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = 90;
  o.transform().setPosition({0, 5, 0});
  world.screen().setSize(1000, 500);
  const RenderFrame& f = frame();
  ASSERT_TRUE(f.hasCamera);
  EXPECT_PRED_FORMAT3(vectorNear, f.cameraPosition, (Vector3{0, 5, 0}), 1e-6f);
  EXPECT_NEAR(f.projection.at(1, 1), 1.0f, 1e-5f);  // tan 45 = 1
  EXPECT_NEAR(f.projection.at(0, 0), 0.5f, 1e-5f);  // aspect 2
  EXPECT_EQ(f.width, 1000);
  EXPECT_EQ(f.height, 500);
  // A point ahead of the camera is in front of it in the view (OpenGL looks along -z).
  EXPECT_LT(f.view.transformPoint({0, 5, 10}).z, 0.0f);
  // The frame points at the Gui's own draw list and holds no copy of it.
  EXPECT_EQ(f.gui, &engine::Gui::of(world).drawList());
}

// The plain frame is checked in full before the sun is spawned, since the next call to frame()
// gathers the scene anew. The settings may sit on the same object as the light.
TEST_F(RenderPhaseTest, TheSceneSetsTheLightSkyAndFogElseTheDefaultsHold) {
  const RenderFrame& plain = frame();
  EXPECT_PRED_FORMAT3(vectorNear, plain.lightDirection, RenderPhase::defaultLightDirection(),
                      1e-6f);
  EXPECT_EQ(plain.skyTop, engine::RenderSettings().skyTopColor);
  EXPECT_TRUE(plain.fog);

  engine::SceneObject& sun = spawn("Sun");
  // The light shines along its object's forward axis, +z, which a quarter turn about x points to
  // -y.
  sun.transform().setEulerAngles({90, 0, 0});  // straight down
  auto& light = sun.addComponent<engine::Light>();
  light.color = {1, 0.5f, 0.25f, 1};
  light.intensity = 2;
  auto& settings = sun.addComponent<engine::RenderSettings>();
  settings.fog = false;
  settings.skyTopColor = engine::Color::blue();
  const RenderFrame& lit = frame();
  EXPECT_PRED_FORMAT3(vectorNear, lit.lightDirection, (Vector3{0, -1, 0}), 1e-5f);
  // The colour is scaled by the intensity without a clamp at 1, so red becomes 2, and alpha stays
  // 1.
  EXPECT_EQ(lit.lightColor, (engine::Color{2, 1, 0.5f, 1}));
  EXPECT_FALSE(lit.fog);
  EXPECT_EQ(lit.skyTop, engine::Color::blue());
}

// The mesh is tied to the terrain's data: it is the same one from frame to frame and is replaced
// when the terrain is given other data. The terrain's position goes into the model matrix.
TEST_F(RenderPhaseTest, TheGroundMeshIsBuiltOnceForItsTerrainData) {
  EXPECT_FALSE(frame().ground);
  engine::Terrain& terrain =
      test::makeTerrain(world, 5, {16, 2, 16}, [](int, int) { return 0.5f; }, {-8, 1, -8});
  ASSERT_TRUE(frame().ground);
  const auto mesh = frame().ground->mesh;
  EXPECT_EQ(frame().ground->mesh, mesh);
  EXPECT_PRED_FORMAT3(vectorNear, frame().ground->model.transformPoint({}), (Vector3{-8, 1, -8}),
                      1e-6f);
  terrain.terrainData = std::make_shared<const engine::TerrainData>(
      "other", 3, std::vector<float>(9, 0.0f), Vector3{4, 1, 4});
  EXPECT_NE(frame().ground->mesh, mesh);
  // The new data holds nine heights and the mesh has 25 vertices, so the vertex count does not
  // follow from the number of heights alone.
  EXPECT_EQ(frame().ground->mesh->vertices().size(), 25u);
}

// The terrain's height function gives a fraction of its height of 4 m, so 0.25 puts the ground at
// y 1. The shadow lies on the ground below the model, at full strength when the box touches it and
// at half strength 1.5 m up.
TEST_F(RenderPhaseTest, ModelsNearTheGroundCastABlobShadowThatFadesWithHeight) {
  test::makeTerrain(world, 5, {40, 4, 40}, [](int, int) { return 0.25f; }, {-20, 0, -20});
  MeshRenderer& box = shape("Box", "box", {2, 1.5f, 3});  // its bottom on the ground (y 1)
  MeshRenderer& hidden = shape("Arrow", "box", {0, 1.5f, 0});
  hidden.castShadow = false;
  ASSERT_EQ(frame().shadows.size(), 1u);
  // Copied, because later calls to frame() gather the shadows again.
  const RenderFrame::Shadow s = frame().shadows[0];
  EXPECT_PRED_FORMAT3(vectorNear, s.position, (Vector3{2, 1, 3}), 1e-4f);
  EXPECT_NEAR(s.strength, 1.0f, 1e-5f);
  EXPECT_GT(s.radius, 0.5f);

  box.transform().setPosition({2, 3, 3});  // 1.5 m up
  ASSERT_EQ(frame().shadows.size(), 1u);
  EXPECT_NEAR(frame().shadows[0].strength, 0.5f, 1e-4f);
  // Too far up, the shadow is left out of the list and not merely given a strength of zero.
  box.transform().setPosition({2, 10, 3});
  EXPECT_TRUE(frame().shadows.empty());
}

// The water mesh is built in world space, so its bounds are the lake's own: a plane of 1 m scaled
// to 10 m round (5, 5) spans 0 to 10. Each vertex carries the depth in uv.x, the surface height
// less the ground height: 3 - 1 = 2.
TEST_F(RenderPhaseTest, AWaterPartIsDrawnAsWaterThatKnowsHowDeepItIs) {
  // Flat ground 1 m high; the water's surface 3 m up over a 10 m square round (5, 5).
  test::makeTerrain(world, 5, {40, 4, 40}, [](int, int) { return 0.25f; }, {-20, 0, -20});
  engine::SceneObject& lake = spawn("Lake");
  lake.transform().setPosition({5, 3, 5});
  lake.transform().setLocalScale({10, 1, 10});
  Model::Part surface;
  surface.shape = engine::PrimitiveType::Plane;
  surface.material = Model::Material::Water;
  surface.color = engine::Color::blue();
  Model::Part rock;  // a solid part beside it stays a model
  auto& r = lake.addComponent<MeshRenderer>();
  r.model = std::make_shared<const Model>("lake", std::vector<Model::Part>{surface, rock});

  const RenderFrame& f = frame();
  ASSERT_EQ(f.water.size(), 1u);
  EXPECT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.water[0].deep, engine::Color::blue());
  const auto mesh = f.water[0].mesh;
  EXPECT_PRED_FORMAT3(vectorNear, mesh->boundsMin(), (Vector3{0, 3, 0}), 1e-4f);
  EXPECT_PRED_FORMAT3(vectorNear, mesh->boundsMax(), (Vector3{10, 3, 10}), 1e-4f);
  EXPECT_GE(mesh->vertices().size(), 100u) << "about a metre between vertices";
  for (const engine::Mesh::Vertex& v : mesh->vertices()) {
    EXPECT_NEAR(v.uv.x, 2.0f, 1e-4f) << "the depth over the ground";
  }
  // The mesh is compared by pointer, so an equal mesh built afresh would fail here.
  EXPECT_EQ(frame().water[0].mesh, mesh) << "kept while nothing moves";
  // Depth is part of the mesh, so moving the lake has to bring new values: 1.5 - 1 = 0.5.
  lake.transform().setPosition({5, 1.5f, 5});
  ASSERT_EQ(frame().water.size(), 1u);
  EXPECT_NEAR(frame().water[0].mesh->vertices()[0].uv.x, 0.5f, 1e-4f);
}

// The items carry a shadow flag of their own, taken from their renderer, and the quality goes into
// the frame with them. Grass is gathered at High and left out at Low.
TEST_F(RenderPhaseTest, TheQualityDecidesOnGrassAndTheShadowsGoWithEachModel) {
  test::makeTerrain(world, 9, {64, 4, 64}, [](int, int) { return 0.25f; }, {-32, 0, -32});
  engine::SceneObject& o = spawn("Main Camera");
  o.addComponent<engine::Camera>().isMain = true;
  o.transform().setPosition({0, 2.5f, 0});
  MeshRenderer& box = shape("Box", "box", {0, 1.5f, 4});
  MeshRenderer& bow = shape("Bow", "box", {1, 1.5f, 4});
  bow.castShadow = false;

  EXPECT_EQ(RenderPhase::of(world).quality(), engine::RenderQuality::Low);
  const RenderFrame& low = frame();
  EXPECT_EQ(low.quality, engine::RenderQuality::Low);
  EXPECT_TRUE(low.grass.empty());
  ASSERT_EQ(low.items.size(), 2u);
  EXPECT_TRUE(low.items[0].castShadow);
  EXPECT_FALSE(low.items[1].castShadow);
  // The camera stands in the near shadow map, with what lies ahead.
  for (const Vector3 p : {Vector3{0, 1, 0}, Vector3{0, 1, 12}}) {
    // A point is inside the shadow map when its x, y and z all lie between -1 and 1 after the
    // projection, hence the largest absolute value is compared with 1.
    const Vector3 q = low.sunShadow[0].viewProjection.transformPoint(p);
    EXPECT_LE(std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z)}), 1.0f) << p;
  }

  RenderPhase::of(world).setQuality(engine::RenderQuality::High);
  const RenderFrame& high = frame();
  EXPECT_EQ(high.quality, engine::RenderQuality::High);
  ASSERT_FALSE(high.grass.empty());
  for (const engine::GrassField::Tuft& t : high.grass) {
    // The tufts stand on the terrain, whose height is 0.25 of 4 m.
    EXPECT_NEAR(t.position.y, 1.0f, 1e-4f);
  }
  box.setEnabled(false);
  EXPECT_EQ(frame().items.size(), 1u);
}

}  // namespace

namespace {

// The dots' overall span is measured from the draw commands: its middle must be half of the 1280
// wide screen, and it must be under 64 wide. Stopping the indicator empties the list again.
TEST_F(RenderPhaseTest, TheActivityIndicatorIsASmallSpinnerInTheMiddleWhileItRuns) {
  world.screen().setSize(1280, 800);
  EXPECT_TRUE(frame().indicator.empty());
  world.device().startActivityIndicator();
  const std::vector<engine::DrawCommand> small = frame().indicator;
  ASSERT_EQ(small.size(), static_cast<std::size_t>(engine::ActivityIndicator::kDots));
  // The start values lie beyond any dot on the screen, so the first dot replaces both.
  float left = 1e9f;
  float right = -1e9f;
  for (const engine::DrawCommand& c : small) {
    left = std::min(left, c.rect.x);
    right = std::max(right, c.rect.x + c.rect.width);
  }
  EXPECT_NEAR((left + right) / 2, 640.0f, 0.5f);
  EXPECT_LT(right - left, 64.0f) << "a small spinner";
  world.device().setActivityIndicatorStyle(engine::ActivityIndicatorStyle::Large);
  const std::vector<engine::DrawCommand> large = frame().indicator;
  ASSERT_EQ(large.size(), small.size());
  EXPECT_GT(large[0].rect.width, small[0].rect.width);
  world.device().stopActivityIndicator();
  EXPECT_TRUE(frame().indicator.empty());
}

// A display faster than the game's ticks draws between the last two ticks' poses.
class BetweenTicksTest : public RenderPhaseTest {
 protected:
  // Two ticks: the object's pose before `move`, then after it; then the picture halfway.
  const RenderFrame& halfway(const std::function<void()>& move) {
    RenderPhase& phase = RenderPhase::of(world);
    // This call has to come before the first of the two ticks, or there would be no earlier pose
    // to blend from.
    phase.collectBetweenTicks(world, 1.0f);  // from now on each tick keeps its poses
    stepFrames();
    move();
    stepFrames();
    // Half the way from the pose before the move to the pose after it.
    phase.collectBetweenTicks(world, 0.5f);
    return phase.frame();
  }
};

TEST_F(BetweenTicksTest, EachPoseIsHalfwayUnlessTheObjectWasPutSomewhereNew) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject& box, engine::SceneObject& pivot,
                       engine::SceneObject& other)>
        move;
    Vector3 shown;  // where the box is drawn halfway
  };
  // The box starts at 2 m along x under the pivot, at the origin; `other` stands at z = 4 m.
  const Vector3 turnedHalf = engine::Quaternion::euler(0, 45, 0) * Vector3{2, 0, 0};
  // A move from (2, 0, 0) to (4, 0, 2) covers 2.8 m and is blended, while one of 6 m is over the
  // snap distance. Under the other parent the box keeps its local (2, 0, 0), which puts it at (2,
  // 0, 4); a blend would have shown z = 2.
  const Case cases[] = {
      {"a move is halfway",
       [](auto& box, auto&, auto&) {
         box.transform().setLocalPosition({4, 0, 2});
       },
       {3, 0, 1}},
      {"a parent's turn carries its child halfway round the arc, not across it",
       [](auto&, auto& pivot, auto&) {
         // Blending the box's two world positions would cut the corner and draw it 1.4 m from the
         // pivot; turning the parent by 45 degrees keeps it at 2 m.
         pivot.transform().setEulerAngles({0, 90, 0});
       },
       turnedHalf},
      {"a jump of more than the snap distance shows where it went",
       [](auto& box, auto&, auto&) {
         box.transform().setLocalPosition({2, 0, 6});
       },
       {2, 0, 6}},
      {"under another parent it shows its new place",
       [](auto& box, auto&, auto& other) { box.transform().setParent(&other.transform(), false); },
       {2, 0, 4}},
  };
  for (const Case& c : cases) {
    engine::SceneObject& pivot = spawn("Pivot");
    engine::SceneObject& other = spawn("Other");
    other.transform().setPosition({0, 0, 4});
    MeshRenderer& box = shape("Box", "box");
    box.object().transform().setParent(&pivot.transform(), false);
    box.object().transform().setLocalPosition({2, 0, 0});
    const RenderFrame& f = halfway([&] { c.move(box.object(), pivot, other); });
    ASSERT_EQ(f.items.size(), 1u) << c.what;
    EXPECT_PRED_FORMAT3(vectorNear, f.items[0].model.transformPoint({}), c.shown, 1e-4f) << c.what;
    // The objects go at once, so the next case again finds one item in the frame.
    world.destroyNow(pivot);
    world.destroyNow(other);
    world.destroyNow(box.object());
  }
}

// Position, rotation and field of view are each blended: z from 0 to 2 gives 1, the turn from 0 to
// 90 gives 45 degrees, and the angle from 60 to 40 gives 50, whose half is the 25 below.
TEST_F(BetweenTicksTest, TheCameraIsHalfwayAndANewObjectShowsWhereItIs) {
  engine::SceneObject& o = spawn("Main Camera");
  auto& camera = o.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = 60;
  const RenderFrame& f = halfway([&] {
    o.transform().setPosition({0, 0, 2});
    o.transform().setEulerAngles({0, 90, 0});
    camera.fieldOfView = 40;  // zooming in
    // Spawned between the two ticks, the ball has no earlier pose, so it must appear at its own
    // place and not on the way there from the origin.
    shape("Ball", "sphere", {1, 1, 1});
  });
  EXPECT_PRED_FORMAT3(vectorNear, f.cameraPosition, (Vector3{0, 0, 1}), 1e-5f);
  EXPECT_NEAR(f.projection.at(1, 1), 1.0f / std::tan(25.0f * engine::MathUtil::kDeg2Rad), 1e-4f);
  const engine::Matrix4 view =
      engine::Matrix4::view({0, 0, 1}, engine::Quaternion::euler(0, 45, 0));
  // A point off the camera's axis is sent through both matrices, so a wrong position or a wrong
  // turn of the camera would show.
  EXPECT_PRED_FORMAT3(vectorNear, f.view.transformPoint({3, 0, 3}), view.transformPoint({3, 0, 3}),
                      1e-4f);
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_PRED_FORMAT3(vectorNear, f.items[0].model.transformPoint({}), (Vector3{1, 1, 1}), 1e-5f);
  // At the tick itself, and in a run that never asks for a picture between ticks, the last pose.
  stepFrames();
  EXPECT_PRED_FORMAT3(vectorNear, RenderPhase::of(world).frame().cameraPosition, (Vector3{0, 0, 2}),
                      1e-5f);
}

}  // namespace
