/*
 * Writes a small build list and scene into a content folder, loads them through ContentLoader,
 * starts the world and reads the components back. Each JSON key has to reach the field of the same
 * name, including flags, enum names and the enabled state. The world needs its build list and
 * assets before start, because start creates the objects that are checked afterwards.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"

using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {

// Ties index 0, which the test passes to start, to the scene file; the path must match the one
// kScene is written to.
const char* kBuild = R"({"scenes": [{"index": 0, "name": "Level", "file": "scenes/Level.json"}]})";

// The crate's constraints value 126 is 2 + 4 + 8 + 16 + 32 + 64, six flags that together read back
// as FreezeAll. The ball's 130 is 128 + 2, of which only the 2 is known.
const char* kScene = R"({"objects": [
  {"name": "Crate", "components": [
    {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": true,
     "enabled": false},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "velocity": [1, 2, 3],
     "constraints": 126}]},
  {"name": "Ball", "components": [
    {"type": "SphereCollider", "radius": 2, "center": [0, 0, 1]},
    {"type": "Rigidbody", "constraints": 130}]},
  {"name": "Stag", "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.5, "center": [0, 0.75, 0],
     "direction": "X"}]},
  {"name": "Player", "components": [
    {"type": "CharacterController", "height": 1.8, "radius": 0.3, "center": [0, 0.9, 0],
     "slopeLimit": 50, "stepOffset": 0.4, "enabled": false}]},
  {"name": "Main Camera", "components": [
    {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 500,
     "isMain": true, "aspect": 2}]},
  {"name": "Ground", "components": [
    {"type": "Terrain", "terrainData": null}, {"type": "TerrainCollider", "terrainData": null}]}
]})";

TEST(PhysicsContentTest, ContentSetsEveryPhysicsFieldByItsName) {
  test::ContentFolder content;
  content.write("build.json", kBuild);
  content.write("scenes/Level.json", kScene);
  engine::Content c = engine::ContentLoader::load(content.path());
  engine::World world;
  // Only the build list is moved out of the loaded content, so its assets can still be read on the
  // next line.
  world.setBuildList(std::move(c.buildList));
  world.setAssets(c.assets);
  // An assertion rather than an expectation: without a started scene the lookups below would have
  // no objects to find.
  ASSERT_TRUE(world.start(0));

  // The collider is loaded as disabled and still has to be found here, since getComponent does not
  // skip disabled components.
  const auto& box = *world.find("Crate")->getComponent<engine::BoxCollider>();
  EXPECT_EQ(box.size, (Vector3{1, 2, 3}));
  EXPECT_EQ(box.center, (Vector3{0, 1, 0}));
  EXPECT_TRUE(box.isTrigger);
  EXPECT_FALSE(box.enabled());

  const auto& body = *world.find("Crate")->getComponent<engine::Rigidbody>();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(body.useGravity);
  EXPECT_EQ(body.velocity, (Vector3{1, 2, 3}));
  EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeAll);

  const auto& ball = *world.find("Ball")->getComponent<engine::SphereCollider>();
  EXPECT_EQ(ball.radius, 2);
  EXPECT_EQ(ball.center, (Vector3{0, 0, 1}));
  // 130 is FreezePositionX and a bit that means nothing.
  EXPECT_EQ(world.find("Ball")->getComponent<engine::Rigidbody>()->constraints(),
            RigidbodyConstraints::FreezePositionX);
  // The unknown bit does not stop the load: the known flag is applied, and the log names the
  // object and the whole value as written.
  EXPECT_TRUE(world.log().contains(
      "Rigidbody on \"Ball\": constraint flags 130 hold unknown bits; they are ignored"));

  const auto& capsule = *world.find("Stag")->getComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule.radius, 0.4f);
  EXPECT_FLOAT_EQ(capsule.height, 1.5f);
  EXPECT_EQ(capsule.center, (Vector3{0, 0.75f, 0}));
  // The scene gives the direction as the text "X", which the loader has to turn into the enum
  // value.
  EXPECT_EQ(capsule.direction, engine::CapsuleCollider::Direction::X);

  const auto& cc = *world.find("Player")->getComponent<engine::CharacterController>();
  EXPECT_FLOAT_EQ(cc.height, 1.8f);
  EXPECT_FLOAT_EQ(cc.radius, 0.3f);
  EXPECT_EQ(cc.center, (Vector3{0, 0.9f, 0}));
  EXPECT_EQ(cc.slopeLimit, 50);
  EXPECT_FLOAT_EQ(cc.stepOffset, 0.4f);
  EXPECT_FALSE(cc.enabled());

  const auto& camera = *world.find("Main Camera")->getComponent<engine::Camera>();
  EXPECT_EQ(camera.fieldOfView, 45);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.1f);
  EXPECT_EQ(camera.farClipPlane, 500);
  EXPECT_EQ(camera.aspect(), 2);
  // Compares addresses, so the main camera must be this very component and not merely one with
  // equal values.
  EXPECT_EQ(&*engine::Camera::main(world), &camera);

  // Both terrain components have null as their terrainData. They must still be created, and the
  // Terrain must count as the active one.
  EXPECT_TRUE(world.find("Ground")->getComponent<engine::TerrainCollider>());
  EXPECT_EQ(&*engine::Terrain::activeTerrain(world),
            &*world.find("Ground")->getComponent<engine::Terrain>());
}

}  // namespace
