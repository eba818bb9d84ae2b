#include "apps/assetgen/ModelSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/assetgen/GltfWriter.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::Vector3;

class ModelSynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ModelSynth::writeAll(dir / "assets" / "models", error)) << error;
    library = std::make_unique<engine::AssetLibrary>(dir.path());
  }
  std::shared_ptr<const engine::Model> load(const std::string& name) {
    return std::dynamic_pointer_cast<const engine::Model>(library->get(name));
  }

  TempDir dir;
  std::unique_ptr<engine::AssetLibrary> library;
};

// Where a model's node sits in the object that shows it, from the node tree.
engine::Matrix4 nodeMatrix(const engine::Model& m, std::size_t i) {
  const engine::Model::Node& n = m.nodes()[i];
  const engine::Matrix4 local = engine::Matrix4::trs(n.position, n.rotation, n.scale);
  return n.parent < 0 ? local : nodeMatrix(m, static_cast<std::size_t>(n.parent)) * local;
}

// Every model the content shows reads back through the engine's glTF loader, with the bones
// that behaviours and scenes look up by path.
TEST_F(ModelSynthTest, EveryModelLoadsWithTheBonesTheGameLooksUp) {
  const std::string spine1 = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1";
  const std::map<std::string, std::vector<std::string>> bones = {
      {"archer",
       {spine1 + "/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand",
        spine1 + "/Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/Bip01 L Hand",
        spine1 + "/Bip01 Neck/Bip01 Head"}},
      {"horse", {spine1, spine1 + "/Bip01 Neck/Bip01 Head"}},
      {"deer", {spine1 + "/Bip01 Neck/Bip01 Head", "Bip01/Bip01 Pelvis/Bip01 Tail"}},
      {"stag", {spine1 + "/Bip01 Neck/Bip01 Head"}},
      {"wolf", {spine1 + "/Bip01 Neck/Bip01 Head"}},
      {"bow", {}},
      {"arrow", {}},
      {"quiver", {}},
      {"oak", {}},
      {"pine", {}},
      {"rock", {}}};
  for (const auto& [name, paths] : bones) {
    SCOPED_TRACE(name);
    const auto model = load(name);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->parts().empty());
    std::vector<std::string> have;
    for (std::size_t i = 0; i < model->nodes().size(); ++i) {
      have.push_back(model->nodePath(i));
    }
    for (const std::string& p : paths) {
      EXPECT_NE(std::find(have.begin(), have.end(), p), have.end()) << p;
    }
    // A part on a path the model lacks would stay on the object and never move.
    for (const engine::Model::Part& part : model->parts()) {
      EXPECT_NE(std::find(have.begin(), have.end(), part.node), have.end()) << part.node;
      ASSERT_TRUE(part.mesh);
      EXPECT_GT(part.mesh->triangleCount(), 0u);
    }
  }
}

// The skinned meshes come apart along their bones and go back together at rest: each part on
// its bone covers, with the others, exactly the space the generator filled, so nothing is
// left at the origin or put twice through a bone's offset.
TEST_F(ModelSynthTest, SkinnedPartsSitOnTheirBonesWhereTheGeneratorPutThem) {
  for (const ModelSynth::Model& made : ModelSynth::all()) {
    SCOPED_TRACE(made.name);
    const auto model = load(made.name);
    ASSERT_TRUE(model);
    Vector3 wantLo{1e9f, 1e9f, 1e9f};
    Vector3 wantHi = -wantLo;
    std::size_t triangles = 0;
    for (const MeshBuilder::Primitive& p : made.mesh.primitives()) {
      triangles += p.indices.size() / 3;
      for (const MeshBuilder::Vertex& v : p.vertices) {
        wantLo = {std::min(wantLo.x, v.position.x), std::min(wantLo.y, v.position.y),
                  std::min(wantLo.z, v.position.z)};
        wantHi = {std::max(wantHi.x, v.position.x), std::max(wantHi.y, v.position.y),
                  std::max(wantHi.z, v.position.z)};
      }
    }
    Vector3 lo{1e9f, 1e9f, 1e9f};
    Vector3 hi = -lo;
    std::size_t read = 0;
    for (const engine::Model::Part& part : model->parts()) {
      std::size_t node = 0;
      while (node < model->nodes().size() && model->nodePath(node) != part.node) {
        ++node;
      }
      ASSERT_LT(node, model->nodes().size()) << part.node;
      const engine::Matrix4 place = nodeMatrix(*model, node);
      read += part.mesh->triangleCount();
      for (const engine::Mesh::Vertex& v : part.mesh->vertices()) {
        const Vector3 p = place.transformPoint(v.position);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    }
    EXPECT_EQ(read, triangles);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR((&lo.x)[k], (&wantLo.x)[k], 1e-4f) << "axis " << k;
      EXPECT_NEAR((&hi.x)[k], (&wantHi.x)[k], 1e-4f) << "axis " << k;
    }
    if (made.skeleton.size() > 0) {
      EXPECT_NEAR(lo.y, 0.0f, 0.02f) << "stands on the ground, not sunk into it or floating";
    }
  }
}

TEST_F(ModelSynthTest, TheSameModelsComeOutByteForByteOnEveryRun) {
  const std::vector<ModelSynth::Model> first = ModelSynth::all();
  const std::vector<ModelSynth::Model> second = ModelSynth::all();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(GltfWriter::write(first[i].name, first[i].skeleton, first[i].mesh),
              GltfWriter::write(second[i].name, second[i].skeleton, second[i].mesh))
        << first[i].name;
  }
}

}  // namespace
}  // namespace test
