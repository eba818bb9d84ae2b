/*
 * Loads small glTF models through the real content loader and looks at what reaches the world and
 * the render frame. The fixture writes a content folder, loads it and starts its scene; the tests
 * then follow the model's nodes as scene objects, its mesh as draw items and its faults as content
 * errors. The world mirrors glTF's x axis, so the expected x values have the opposite sign to
 * those in the model.
 */
#include <gtest/gtest.h>

#include "combat/stickTo.h"
#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"
#include "tests/engine/MathAssertions.h"

using engine::ContentError;
using engine::ContentLoader;
using engine::Vector3;
using test::ContentFolder;
using test::vectorNear;

namespace {

// One red triangle on the node "Body" (1 m along glTF's +x), which holds "Bip01 L Hand" 1 m up.
// Buffer: three positions (0,0,0) (1,0,0) (0,1,0), then the indices 0 1 2.
std::string figure(const std::string& bufferUri) {
  // The three positions take 36 bytes and the three two-byte indices 6 more; the length of 44
  // rounds that up to a multiple of four. The triangle has no normals, so the loader has to make
  // them. `bufferUri` goes into the JSON unescaped and must hold no quotes or backslashes.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Body", "translation": [1, 0, 0], "mesh": 0, "children": [1]},
            {"name": "Bip01 L Hand", "translation": [0, 1, 0]}],
  "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1,
                                              "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"byteLength": 44, "uri": ")" +
         bufferUri + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

// Holding the buffer inside the model lets the tests load it without a second file.
constexpr const char* kEmbedded =
    "data:application/octet-stream;base64,"
    "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// GoogleTest builds a new fixture for each test, so no folder or world carries over from one test
// to the next.
class GltfModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build list names a scene file that does not exist yet; start() or loadError() writes it
    // before loading.
    content.write("build.json",
                  R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
    content.write("assets/figure.gltf", figure(kEmbedded));
  }
  // Writes the scene, loads the folder and starts scene 0. The files must be there before the
  // load, and the world needs the assets and the build list before it can start a scene that shows
  // the model. A failed ASSERT returns from this method only, and the calling test runs on.
  void start(const std::string& scene) {
    content.write("scenes/Start.json", scene);
    engine::Content c = ContentLoader::load(content.path());
    world.setAssets(c.assets);
    world.setBuildList(std::move(c.buildList));
    ASSERT_TRUE(world.start(0));
  }
  // Loads the folder with `gltf` as the model and returns the message of the content error, or
  // "loaded" when there is none. Another kind of exception is not caught and fails the test.
  std::string loadError(const std::string& gltf) {
    content.write("assets/figure.gltf", gltf);
    // A model that no scene shows is only checked, not read.
    content.write("scenes/Start.json",
                  R"({"objects": [{"name": "Shown", "components": [{"type": "MeshRenderer",
                                                                 "model": "figure"}]}]})");
    try {
      ContentLoader::load(content.path());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "loaded";
  }

  ContentFolder content;
  engine::World world;
};

TEST_F(GltfModelTest, NodesBecomeChildObjectsAndDeclaredChildrenAttachToTheNodeOfTheirName) {
  start(R"({"objects": [
    {"name": "Archer", "components": [{"type": "MeshRenderer", "model": "figure"}],
     "children": [
       {"name": "Body", "children": [{"name": "Bip01 L Hand", "children": [{"name": "Bow"}]}]},
       {"name": "Bip01 L Hand", "children": [{"name": "Quiver"}]}]},
    {"name": "Follower", "components": [
      {"type": "stickTo", "stickTo1": "/Archer/Body/Bip01 L Hand"}]}]})");
  engine::Ref<engine::SceneObject> archer = world.find("Archer");
  ASSERT_TRUE(archer);
  // One Body: the declared one is the model's node, not a second object.
  ASSERT_EQ(archer->transform().childCount(), 1u);
  // The path goes through the model's own nodes, so it resolves only if Body was merged and the
  // hand kept its place below it.
  engine::Ref<engine::Transform> hand = archer->transform().find("Body/Bip01 L Hand");
  ASSERT_TRUE(hand);
  // glTF's +x is the world's -x.
  EXPECT_PRED_FORMAT3(vectorNear, hand->position(), (Vector3{-1, 1, 0}), 1e-6f);
  ASSERT_TRUE(hand->find("Bow"));
  ASSERT_TRUE(hand->find("Quiver"));  // declared beside Body, it found the hand further down
  // Comparing the objects themselves shows that the path led to the merged hand and not to a
  // second one of the same name.
  EXPECT_EQ(world.find("Follower")->getComponent<stickTo>()->stickTo1.get(), hand.get());
}

TEST_F(GltfModelTest, TheMeshIsDrawnWhereItsNodeIsWithItsMaterialsColour) {
  start(R"({"objects": [
    {"name": "Archer", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "MeshRenderer", "model": "figure"}]}]})");
  engine::RenderPhase& phase = engine::RenderPhase::of(world);
  world.runFrame(1.0 / 60);
  const engine::RenderFrame& f = phase.frame();
  // The checks below index into the items, so a wrong count has to end the test here.
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.items[0].color, engine::Color::red());
  ASSERT_EQ(f.items[0].mesh->vertices().size(), 3u);
  // Vertices stay in the space of their node: glTF's (1, 0, 0) is only mirrored, and Body's own
  // metre along x is not in it.
  EXPECT_PRED_FORMAT3(vectorNear, f.items[0].mesh->vertices()[1].position, (Vector3{-1, 0, 0}),
                      1e-6f);
  // Normals made from the triangle face the same way for every vertex.
  EXPECT_PRED_FORMAT3(vectorNear, f.items[0].mesh->vertices()[0].normal,
                      f.items[0].mesh->vertices()[2].normal, 1e-6f);
  EXPECT_NEAR(f.items[0].mesh->vertices()[0].normal.magnitude(), 1.0f, 1e-5f);
  // The model matrix carries the node's place: Archer's z of 5 and Body's mirrored x of -1.
  EXPECT_PRED_FORMAT3(vectorNear, f.items[0].model.transformPoint({}), (Vector3{-1, 0, 5}), 1e-6f);
  // Moving the node (as a clip would) moves the mesh.
  world.find("Archer")->transform().find("Body")->setLocalPosition({0, 2, 0});
  world.runFrame(1.0 / 60);
  // The new local position replaces the one from the model, so x is 0 again and the 2 m up add to
  // Archer's 5 m ahead. The frame is fetched anew because the second run has refilled it.
  EXPECT_PRED_FORMAT3(vectorNear, phase.frame().items[0].model.transformPoint({}),
                      (Vector3{0, 2, 5}), 1e-6f);
}

TEST_F(GltfModelTest, BrokenModelsAndFilesOutsideTheFolderAreContentErrors) {
  EXPECT_NE(loadError("{not json").find("not a readable glTF model"), std::string::npos);
  // The file exists and has the 44 bytes the buffer asks for, so what is refused is its place
  // outside the assets and not a missing or short file.
  content.write("secret.bin", std::string(44, '\0'));
  const std::string outside = loadError(figure("../secret.bin"));
  EXPECT_NE(outside.find("assets/figure.gltf"), std::string::npos) << outside;
  EXPECT_NE(outside.find("not a readable glTF model"), std::string::npos) << outside;
  std::string cut = figure(kEmbedded);
  // Searching as far as "SCALAR" finds the index accessor and not the positions, which also count
  // 3. The ten characters replaced are exactly the "count": 3 part. Nine two-byte indices need 18
  // bytes, and their view has 6.
  cut.replace(cut.find("\"count\": 3, \"type\": \"SCALAR\""), 10, "\"count\": 9");
  EXPECT_NE(loadError(cut).find("indices run past their buffer"), std::string::npos)
      << loadError(cut);
}

}  // namespace
