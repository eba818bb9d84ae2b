#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Low-poly, flat-shaded shapes for a generated model, in the model's space at rest (the
// world's axes: x right, y up, z forward), each bound whole to one bone and grouped by
// material. Triangles face outward: seen from outside their corners run clockwise, the
// world's front-face winding. Texture coordinates run two tiles a metre over the faces.
class MeshBuilder {
 public:
  struct Vertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
    int bone;
  };
  struct Material {
    std::string name;
    engine::Color color;
    std::string surface = {};  // a grain of TextureSynth::surfaces(); empty: the colour alone
  };
  struct Primitive {
    Material material;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };

  // What the next shapes are: their bone (-1: no skeleton) and their material.
  void use(int bone, const Material& material);

  // A box about its centre, turned by `rotation`.
  void box(engine::Vector3 centre, engine::Vector3 size,
           engine::Quaternion rotation = engine::Quaternion::identity());
  // A capped prism from `from` to `to`, its radius going from r0 to r1 (0 for a point), with
  // `sides` faces round; `flatten` squeezes it along the side axis (1: round).
  void limb(engine::Vector3 from, engine::Vector3 to, float r0, float r1, int sides = 6,
            float flatten = 1.0f);
  // A faceted ellipsoid.
  void ball(engine::Vector3 centre, engine::Vector3 radii, int rings = 4, int segments = 6,
            engine::Quaternion rotation = engine::Quaternion::identity());
  // A rough lump: a ball whose points are pushed in or out by a seeded hash.
  void lump(engine::Vector3 centre, engine::Vector3 radii, std::uint32_t seed, float roughness);

  const std::vector<Primitive>& primitives() const { return primitives_; }
  std::size_t triangleCount() const;

 private:
  // One triangle facing away from `inside` (a point within the shape).
  void triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 inside);
  void quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
            engine::Vector3 inside);
  // Points on an ellipsoid's rings: ring 0 the bottom pole, `rings` the top one.
  static std::vector<std::vector<engine::Vector3>> rings(engine::Vector3 centre,
                                                         engine::Vector3 radii, int rings,
                                                         int segments, engine::Quaternion rotation);
  void closedRings(const std::vector<std::vector<engine::Vector3>>& points, engine::Vector3 inside);

  std::vector<Primitive> primitives_;
  std::size_t current_ = 0;
  int bone_ = -1;
};
