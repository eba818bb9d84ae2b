/*
 * Writes small content folders to disk, loads them and checks what the mesh renderers in the scene
 * end up showing. The first test follows good content the whole way, from the files through the
 * loader into a started world, and reads the values back from the components. The second runs a
 * table of faulty renderers and model files through the loader alone, and expects each to be
 * refused with a message that tells where the fault is.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"
#include "tests/engine/MathAssertions.h"

using engine::ContentError;
using engine::ContentLoader;
using test::ContentFolder;

namespace {

constexpr const char* kBuild =
    R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})";

// Puts one component's JSON into a scene with a single object, Thing, which is the name the
// expected messages carry.
std::string sceneWith(const std::string& renderer) {
  return R"({"objects": [{"name": "Thing", "components": [)" + renderer + "]}]}";
}

TEST(MeshRendererContent, AShapeOrAModelFileGivesTheRendererWhatItShows) {
  ContentFolder content;
  content.write("build.json", kBuild);
  // The scene asks for this model as "rock", without the models folder or the file ending. The
  // parts leave out different fields on purpose, so that defaults are checked beside given values.
  content.write("assets/models/rock.model.json", R"({"parts": [
    {"shape": "sphere", "color": [0.5, 0.5, 0.5], "position": [0, 0.25, 0], "scale": [2, 1, 1]},
    {"shape": "cone", "color": [1, 0, 0, 0.5], "node": "Top", "rotation": [0, 90, 0]},
    {"shape": "plane", "material": "water"}]})");
  content.write("scenes/Start.json", R"({"objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0, 1, 0]}]},
    {"name": "Rock", "components": [
      {"type": "MeshRenderer", "model": "rock", "enabled": false, "castShadow": false}]}]})");
  engine::Content c = ContentLoader::load(content.path());
  engine::World world;
  // Assets and build list must be in place before start, which creates the scene's objects.
  world.setAssets(c.assets);
  world.setBuildList(std::move(c.buildList));
  ASSERT_TRUE(world.start(0));
  const auto box = world.find("Box")->getComponent<engine::MeshRenderer>();
  EXPECT_EQ(box->shape(), engine::PrimitiveType::Box);
  EXPECT_EQ(box->color, engine::Color::green());
  EXPECT_TRUE(box->enabled());
  const auto rock = world.find("Rock")->getComponent<engine::MeshRenderer>();
  EXPECT_FALSE(rock->enabled());
  EXPECT_FALSE(rock->castShadow);
  ASSERT_TRUE(rock->model);
  ASSERT_EQ(rock->model->parts().size(), 3u);
  EXPECT_EQ(rock->model->parts()[0].material, engine::Model::Material::Standard);
  EXPECT_EQ(rock->model->parts()[2].material, engine::Model::Material::Water);
  const engine::Model::Part& cone = rock->model->parts()[1];
  EXPECT_EQ(cone.shape, engine::PrimitiveType::Cone);
  EXPECT_EQ(cone.node, "Top");
  EXPECT_EQ(cone.color, (engine::Color{1, 0, 0, 0.5f}));
  // This part gives no scale, so it must get the neutral one.
  EXPECT_EQ(cone.scale, engine::Vector3::one());
  // A turn of 90 degrees about y takes forward (+z) to right (+x). Comparing a turned vector
  // avoids depending on the sign of the quaternion, since q and -q are the same rotation.
  EXPECT_PRED_FORMAT3(test::vectorNear, cone.rotation * engine::Vector3::forward(),
                      engine::Vector3::right(), 1e-5f);
  EXPECT_EQ(rock->model->parts()[0].scale, (engine::Vector3{2, 1, 1}));
}

struct BadRenderer {
  const char* what;
  const char* model;  // the model file, when set
  const char* renderer;
  // A piece of the expected text, not all of it. Parts are counted from 1 in messages, so the
  // first entry of the list is "part 1".
  const char* message;
};

const BadRenderer kBad[] = {
    {"nothing to show", nullptr, R"({"type": "MeshRenderer"})",
     "scenes/Start.json: /Thing: MeshRenderer: a MeshRenderer needs a \"mesh\" or a \"model\""},
    {"unknown shape", nullptr, R"({"type": "MeshRenderer", "mesh": "teapot"})",
     "scenes/Start.json: /Thing: MeshRenderer: no mesh \"teapot\" (box, sphere, capsule, "
     "cylinder, cone or plane)"},
    {"model part without shape", R"({"parts": [{"color": [1, 1, 1]}]})",
     R"({"type": "MeshRenderer", "model": "m"})", "part 1 needs a \"shape\""},
    {"model with an unknown shape", R"({"parts": [{"shape": "cube"}]})",
     R"({"type": "MeshRenderer", "model": "m"})", "part 1: no shape \"cube\""},
    {"model without parts", R"({"parts": []})", R"({"type": "MeshRenderer", "model": "m"})",
     "needs \"parts\": a list of shapes"},
    {"model part of an unknown material", R"({"parts": [{"shape": "plane", "material": "lava"}]})",
     R"({"type": "MeshRenderer", "model": "m"})",
     "part 1: \"material\" is \"standard\" or \"water\""},
    {"model part with a short position", R"({"parts": [{"shape": "box", "position": [1, 2]}]})",
     R"({"type": "MeshRenderer", "model": "m"})",
     "part 1 \"position\" must be an array of 3 numbers"},
};

TEST(MeshRendererContent, BadRenderersAndModelFilesAreContentErrors) {
  for (const BadRenderer& bad : kBad) {
    SCOPED_TRACE(bad.what);
    ContentFolder content;
    content.write("build.json", kBuild);
    // Cases without a model file fail on the scene alone; the others are found by the name "m".
    if (bad.model) {
      content.write("assets/m.model.json", bad.model);
    }
    content.write("scenes/Start.json", sceneWith(bad.renderer));
    try {
      ContentLoader::load(content.path());
      // Reached when the loader accepts the faulty content. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
