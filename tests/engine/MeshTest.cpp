/*
 * Checks the geometry of the built-in shapes and of meshes made from terrain heights. Every shape
 * goes through one parameterised test with its size from a table, while the terrain is a plain
 * slope whose normals can be worked out by hand. Shape meshes and the ground texture are fetched
 * twice and compared, to show that the same object comes back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/TerrainData.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/TerrainMesh.h"
#include "tests/engine/MathAssertions.h"

using engine::Mesh;
using engine::PrimitiveMesh;
using engine::PrimitiveType;
using engine::Vector3;
using test::vectorNear;

namespace {

// The name is the lookup key, the mesh's own name and the suffix of the test's name, so it may
// hold only letters, digits and underscores.
struct Shape {
  const char* name;
  PrimitiveType type;
  Vector3 min;
  Vector3 max;
};

// The capsule and cylinder are 2 high where the box, sphere and cone are 1. The plane has no
// thickness, so its lower and upper y are both 0.
const Shape kShapes[] = {
    {"box", PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"cylinder", PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"cone", PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
};

class PrimitiveMeshTest : public testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, HasItsNamedSizeAndUnitNormalsThatPointOutwards) {
  const Shape& s = GetParam();
  ASSERT_EQ(PrimitiveMesh::byName(s.name), s.type);
  const auto mesh = PrimitiveMesh::get(s.type);
  EXPECT_EQ(mesh, PrimitiveMesh::get(s.type));  // made once
  EXPECT_EQ(mesh->name(), s.name);
  EXPECT_GT(mesh->triangleCount(), 0u);
  EXPECT_PRED_FORMAT3(vectorNear, mesh->boundsMin(), s.min, 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, mesh->boundsMax(), s.max, 1e-5f);
  for (const Mesh::Vertex& v : mesh->vertices()) {
    EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
    // Away from the centre line, a normal never points back toward the axis.
    const Vector3 radial{v.position.x, 0, v.position.z};
    if (s.type != PrimitiveType::Plane && radial.magnitude() > 0.1f) {
      // On a flat end cap the normal is at right angles to the radius and the product is 0, so a
      // little slack is left for rounding.
      EXPECT_GE(Vector3::dot(v.normal, radial), -1e-4f) << s.name << " at " << v.position;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest, testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(PrimitiveMesh, AnUnknownNameIsNoShape) {
  EXPECT_FALSE(PrimitiveMesh::byName("teapot"));
  // Lookup is case-sensitive: "box" is found, "Box" is not.
  EXPECT_FALSE(PrimitiveMesh::byName("Box"));
}

TEST(Mesh, RefusesIndicesPastItsVerticesAndPartTriangles) {
  const std::vector<Mesh::Vertex> three(3);
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range. The next line fails
  // for another reason: two indices do not fill a triangle.
  EXPECT_THROW(Mesh("bad", three, {0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(Mesh("bad", three, {0, 1}), std::invalid_argument);
  EXPECT_NO_THROW(Mesh("ok", three, {0, 1, 2}));
}

TEST(TerrainMesh, FollowsTheHeightsAndTiltsItsNormalsDownhill) {
  // Rising 4 m along x over 8 m, flat along z.
  const engine::TerrainData data("hill", 3, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1}, {8, 4, 8});
  // Heights are stored as fractions of the 4 m size, so the middle column at 0.5 stands at 2 m.
  // Three samples a side make 2 cells of 4 m, and each is split in two here.
  const auto mesh = engine::TerrainMesh::build(data, 2);
  ASSERT_EQ(mesh->vertices().size(), 25u);  // 2 cells of 2 subdivisions: 5 x 5
  // 4 x 4 squares of two triangles each.
  EXPECT_EQ(mesh->triangleCount(), 32u);
  for (const Mesh::Vertex& v : mesh->vertices()) {
    EXPECT_NEAR(v.position.y, data.interpolatedHeight(v.position.x, v.position.z), 1e-5f);
    // Slope 1/2: the normal leans back against +x.
    EXPECT_PRED_FORMAT3(vectorNear, v.normal, (Vector3{-0.5f, 1, 0}.normalized()), 1e-4f);
    // The texture coordinate follows distance in metres, so larger ground repeats the texture
    // instead of stretching it.
    EXPECT_NEAR(v.uv.x, v.position.x / engine::TerrainMesh::kTextureMetres, 1e-6f);
  }
  EXPECT_PRED_FORMAT3(vectorNear, mesh->boundsMax(), (Vector3{8, 4, 8}), 1e-5f);
}

TEST(TerrainMesh, TheGroundTextureIsMadeOnceAndIsOpaqueGreen) {
  const auto t = engine::TerrainMesh::groundTexture();
  EXPECT_EQ(t, engine::TerrainMesh::groundTexture());
  ASSERT_EQ(t->width(), t->height());
  long r = 0, g = 0, b = 0;
  // Each pixel takes four bytes, with alpha last. Colours are summed over the whole image, so a
  // single pixel may be less green than the total demands, but every pixel must be opaque.
  for (std::size_t i = 0; i < t->rgba().size(); i += 4) {
    r += t->rgba()[i];
    g += t->rgba()[i + 1];
    b += t->rgba()[i + 2];
    ASSERT_EQ(t->rgba()[i + 3], 255);
  }
  EXPECT_GT(g, r);
  EXPECT_GT(g, 2 * b);
}

}  // namespace
