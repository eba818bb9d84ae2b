// Skinned glTF meshes: cut along their joints, each part carried by its joint's node, and drawn
// beside their skeleton through a renderer's rootBone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"
#include "tests/engine/MathAssertions.h"

namespace test {
namespace {

using engine::Vector3;
using nlohmann::json;

// Turns every three bytes into four digits of six bits each. When the last group is short, the
// absent bytes count as zero and their digits are written as '=', so a single byte 255 becomes
// "/w==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    // Shifts bind tighter than &, so this takes the top six of the 24 bits.
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// Two joints, "Root" 1 m up and its child "Arm" 1 m along glTF's +x, and two triangles: the
// first weighted mostly to Root (1 + 0.6 against 0.4 + 1), the second wholly to Arm.
// `joints` is what the vertices name, `skinJoints` the skin's node list.
std::string skinned(const std::vector<std::uint16_t>& joints, const json& skinJoints) {
  // Each triangle has three vertices of its own, even where two of them meet at (1, 1, 0), so the
  // cut between the parts runs between vertices.
  const std::vector<float> positions = {0, 1, 0, 0.5f, 1, 0, 1, 1, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0};
  // Four weights per vertex, each for the joint in the same slot of `joints`. Vertex 1 has 0.6 in
  // its first slot and 0.4 in its second; a slot with weight 0 adds nothing, whichever joint it
  // names.
  const std::vector<float> weights = {1, 0, 0, 0, 0.6f, 0.4f, 0, 0, 1, 0, 0, 0,
                                      1, 0, 0, 0, 1,    0,    0, 0, 1, 0, 0, 0};
  const std::vector<std::uint16_t> indices = {0, 1, 2, 3, 4, 5};
  // Rest: Root at (0, 1, 0), Arm at (1, 1, 0); each matrix moves back by that.
  const std::vector<float> inverse = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  -1, 0, 1,
                                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  std::vector<std::uint8_t> bytes;
  json views = json::array();
  // Appends one block to the buffer and records a view of it. The accessors below refer to views
  // by number, so the order of the calls matters: positions are view 0, joints 1, weights 2,
  // indices 3 and inverse matrices 4.
  auto add = [&](const void* data, std::size_t size) {
    // The offset is the buffer's size before the block goes in, so the view has to be recorded
    // before the insert.
    views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    // Starts the next block on a multiple of four, as its floats need; the padding is not part of
    // the view's length.
    while (bytes.size() % 4 != 0) {
      bytes.push_back(0);
    }
  };
  // With 24 joint entries the views start at bytes 0, 72, 120, 216 and 228.
  add(positions.data(), positions.size() * 4);
  // The accessor promises six vertices of four joints, so `joints` must have 24 entries.
  add(joints.data(), joints.size() * 2);
  add(weights.data(), weights.size() * 4);
  add(indices.data(), indices.size() * 2);
  // glTF stores matrices column by column, so the move back sits in elements 12 to 14 of each: (0,
  // -1, 0) for Root and (-1, -1, 0) for Arm.
  add(inverse.data(), inverse.size() * 4);
  // The JSON library reads a braced list as an object when each entry is a pair that starts with a
  // string, and as an array otherwise. The extra braces around a single object therefore make it
  // an array of one, and dropping a pair changes the document's shape.
  const json gltf = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0, 2}}}}},
      {"nodes",
       {{{"name", "Root"}, {"translation", {0, 1, 0}}, {"children", {1}}},
        {{"name", "Arm"}, {"translation", {1, 0, 0}}},
        {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}}}},
      {"meshes",
       {{{"name", "body"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}}},
            {"indices", 3}}}}}}},
      {"skins", {{{"joints", skinJoints}, {"inverseBindMatrices", 4}}}},
      {"buffers",
       {{{"byteLength", bytes.size()},
         {"uri", "data:application/octet-stream;base64," + base64(bytes)}}}},
      {"bufferViews", views},
      {"accessors",
       {{{"bufferView", 0},
         {"componentType", 5126},
         {"count", 6},
         {"type", "VEC3"},
         {"min", {0, 1, 0}},
         {"max", {2, 2, 0}}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 6}, {"type", "VEC4"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 6}, {"type", "VEC4"}},
        {{"bufferView", 3}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}},
        {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "MAT4"}}}}};
  return gltf.dump();
}

// One group of four per vertex, as places in the skin's joint list and not node numbers. Only
// vertex 1 names two different joints with weight: Root in entry 4 and Arm in entry 5.
const std::vector<std::uint16_t> kJoints = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,
                                            1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Works like a small game start: a content folder on disk, loaded and run in a world of its own
// for each test.
class GltfSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.write("build.json",
                  R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
  }
  // The model is written here and not in SetUp, because loadError() puts its own broken one under
  // the same name. The joint list {0, 1} makes joint 0 the node Root and joint 1 the node Arm.
  void start(const std::string& scene) {
    content.write("assets/figure.gltf", skinned(kJoints, {0, 1}));
    content.write("scenes/Start.json", scene);
    engine::Content c = engine::ContentLoader::load(content.path());
    world.setAssets(c.assets);
    world.setBuildList(std::move(c.buildList));
    ASSERT_TRUE(world.start(0));
  }
  // Returns the content error's text, or "loaded" when the model was taken, so that a failed
  // search shows which of the two happened.
  std::string loadError(const std::string& gltf) {
    content.write("assets/figure.gltf", gltf);
    // A model that no scene shows is only checked, not read.
    content.write("scenes/Start.json",
                  R"({"objects": [{"name": "Shown", "components": [{"type": "MeshRenderer",
                                                                 "model": "figure"}]}]})");
    try {
      engine::ContentLoader::load(content.path());
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "loaded";
  }

  ContentFolder content;
  engine::World world;
};

TEST_F(GltfSkinTest, EachTriangleHangsOnTheJointThatWeighsMostInThatJointsSpace) {
  start(R"({"objects": [{"name": "Figure",
                         "components": [{"type": "MeshRenderer", "model": "figure"}]}]})");
  // The cast gives null if the asset is missing or is not a model, and the next line stops the
  // test before it is used.
  const auto model = std::dynamic_pointer_cast<const engine::Model>(world.assets().get("figure"));
  ASSERT_TRUE(model);
  ASSERT_EQ(model->parts().size(), 2u);
  const engine::Model::Part& root = model->parts()[0];
  const engine::Model::Part& arm = model->parts()[1];
  EXPECT_EQ(root.node, "Root");
  // A part names its node by the path from the top of the model, which is also how the node is
  // found under the object that shows it.
  EXPECT_EQ(arm.node, "Root/Arm");
  // The part holds just its own triangle's vertices, not all six of the mesh.
  ASSERT_EQ(root.mesh->vertices().size(), 3u);
  // glTF's (0.5, 1, 0) is the world's (-0.5, 1, 0), half a metre from Root.
  EXPECT_PRED_FORMAT3(vectorNear, root.mesh->vertices()[1].position, (Vector3{-0.5f, 0, 0}), 1e-6f);
  // glTF's (1, 2, 0) lies 1 m above Arm.
  EXPECT_PRED_FORMAT3(vectorNear, arm.mesh->vertices()[2].position, (Vector3{0, 1, 0}), 1e-6f);

  // Moving the arm's node moves its part only.
  engine::RenderPhase& phase = engine::RenderPhase::of(world);
  world.runFrame(1.0 / 60);
  // Kept as a value, since the next runFrame() fills the frame again.
  const Vector3 rootBefore = phase.frame().items[0].model.transformPoint({});
  world.find("Figure")->transform().find("Root/Arm")->setLocalPosition({0, 3, 0});
  world.runFrame(1.0 / 60);
  // The items come in the order of the model's parts, so item 0 is Root's and item 1 is Arm's.
  EXPECT_PRED_FORMAT3(vectorNear, phase.frame().items[0].model.transformPoint({}), rootBefore,
                      1e-6f);
  // Arm's new 3 m up are measured from Root, which itself stands 1 m up, hence 4.
  EXPECT_PRED_FORMAT3(vectorNear, phase.frame().items[1].model.transformPoint({}),
                      (Vector3{0, 4, 0}), 1e-6f);
}

// The horse's layout: the skeleton grows under the animated object, the renderer on a child
// beside it draws the parts on those bones, and hiding the renderer leaves the bones in place.
TEST_F(GltfSkinTest, ARendererBesideItsSkeletonDrawsOnTheBonesOfItsRootBone) {
  start(R"({"objects": [{"name": "Horse", "transform": {"position": [0, 0, 5]}, "children": [
    {"name": "Saddle", "components": [
      {"type": "MeshRenderer", "model": "figure", "rootBone": "/Horse"}]}]}]})");
  engine::Transform& horse = world.find("Horse")->transform();
  engine::Transform& saddle = world.find("Saddle")->transform();
  // The nodes sit directly under Horse, the object that rootBone names, although the renderer is
  // on Saddle.
  ASSERT_TRUE(horse.find("Root/Arm"));
  EXPECT_EQ(saddle.childCount(), 0u) << "the nodes grew under the renderer too";
  engine::RenderPhase& phase = engine::RenderPhase::of(world);
  horse.find("Root/Arm")->setLocalPosition({0, 3, 0});
  world.runFrame(1.0 / 60);
  ASSERT_EQ(phase.frame().items.size(), 2u);
  // Horse's 5 m ahead, Root's 1 m up and Arm's 3 m up add up to (0, 4, 5); Saddle's own transform
  // plays no part in the choice of bones.
  EXPECT_PRED_FORMAT3(vectorNear, phase.frame().items[1].model.transformPoint({}),
                      (Vector3{0, 4, 5}), 1e-6f);
  // Only the drawing hangs on the renderer. The bones are children of Horse, so whatever moves
  // them or is attached to them still finds them.
  saddle.object().getComponent<engine::MeshRenderer>()->setEnabled(false);
  world.runFrame(1.0 / 60);
  EXPECT_TRUE(phase.frame().items.empty());
  EXPECT_TRUE(horse.find("Root/Arm"));
}

TEST_F(GltfSkinTest, JointsTheSkinDoesNotHaveAreContentErrors) {
  std::vector<std::uint16_t> wrong = kJoints;
  // Entry 4 is the first joint of vertex 1, which has weight 0.6. The skin lists two joints, so 0
  // and 1 are the valid values and 5 is past the end.
  wrong[4] = 5;
  const std::string pastTheSkin = loadError(skinned(wrong, {0, 1}));
  EXPECT_NE(pastTheSkin.find("names joint 5, which its skin does not have"), std::string::npos)
      << pastTheSkin;
  // The vertices are right this time and the skin is wrong: the model has nodes 0 to 2, so there
  // is no node 7. The list still has two entries, matching the two inverse matrices.
  const std::string outside = loadError(skinned(kJoints, {0, 7}));
  EXPECT_NE(outside.find("a skin's joint is not a node of the scene"), std::string::npos)
      << outside;
  EXPECT_NE(outside.find("assets/figure.gltf"), std::string::npos) << outside;
}

}  // namespace
}  // namespace test
