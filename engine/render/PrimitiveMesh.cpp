/*
 * Builds the vertices and indices of six simple shapes in code and hands them out as shared
 * meshes. A name is turned into an enum value by its position in the name list, get looks that
 * value up in a table, and make fills an empty slot. The round shapes are profiles turned about
 * the y axis by lathe, closed with discs where they have flat ends; the box and the plane are
 * written out as quads. Each builder appends to the same two vectors and offsets its indices by
 * the vertices already there, so builders can be chained within one mesh.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using Vertex = Mesh::Vertex;
using Indices = std::vector<std::uint32_t>;

// Each segment spans 22.5 degrees. Rows and disc rims store one vertex more than this, because the
// last repeats the first.
constexpr int kSegments = 16;  // around the axis
// Keep this even: hemisphere takes kRings / 2 steps of 180 / kRings degrees, here 5 steps of 18.
// With 9 it would take 4 steps of 20 and stop at 80 degrees, leaving the pole open.
constexpr int kRings = 10;     // from pole to pole of a sphere

// The index the next vertex will get, so it has to be read before that vertex is pushed.
std::uint32_t count(const std::vector<Vertex>& v) {
  return static_cast<std::uint32_t>(v.size());
}

// Two triangles over the quad a-b-c-d, given counter-clockwise as seen from outside.
void quad(Indices& out, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Faces share no vertices, so each corner of the box is stored three times, once per normal, and
// shading stays flat up to the edges. That makes 24 vertices and 36 indices.
void box(std::vector<Vertex>& v, Indices& idx) {
  struct Face {
    Vector3 normal, u, w;
  };
  const std::array<Face, 6> faces{{{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                   {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}}};
  for (const Face& f : faces) {
    const std::uint32_t first = count(v);
    for (int corner = 0; corner < 4; ++corner) {
      const float su = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
      const float sw = corner >= 2 ? 0.5f : -0.5f;
      v.push_back({f.normal * 0.5f + f.u * su + f.w * sw, f.normal, {su + 0.5f, 0.5f - sw}});
    }
    quad(idx, first, first + 1, first + 2, first + 3);
  }
}

// A surface of revolution about +y through the profile points (radius, height), each with the
// normal's (radial, vertical) parts; rows of the profile from the bottom up.
void lathe(std::vector<Vertex>& v, Indices& idx, const std::vector<std::array<float, 4>>& profile) {
  // The profile needs at least two rows, since the texture's v coordinate divides by the number of
  // rows less one. It runs from 1 at the bottom row to 0 at the top.
  const std::uint32_t first = count(v);
  const std::uint32_t ring = kSegments + 1;
  for (std::size_t row = 0; row < profile.size(); ++row) {
    const auto [radius, height, nr, ny] = profile[row];
    // The loop includes kSegments itself, so the seam has two vertices at one place, with u 0 and
    // u 1. With a single shared vertex the last segment would squeeze the whole texture backwards
    // into its width.
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2.0f * MathUtil::kPi * static_cast<float>(s) / kSegments;
      const float c = std::cos(a);
      const float sn = std::sin(a);
      v.push_back({{radius * c, height, radius * sn},
                   Vector3{nr * c, ny, nr * sn}.normalized(),
                   {static_cast<float>(s) / kSegments,
                    1.0f - static_cast<float>(row) / static_cast<float>(profile.size() - 1)}});
    }
  }
  for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
      // With first 0, row 1 and s 2, a is 17 + 2 = 19 and the quad is 19, 36, 37, 20: up one row,
      // along one segment and down again. Where a row's radius is zero, as at a cone's tip, one of
      // the two triangles has no area.
      const std::uint32_t a = first + row * ring + s;
      quad(idx, a, a + ring, a + ring + 1, a + 1);
    }
  }
}

// A flat disc at height y facing up (ny 1) or down (ny -1).
void disc(std::vector<Vertex>& v, Indices& idx, float radius, float y, float ny) {
  // The rim is stored anew even where a lathe row already lies there, because those vertices carry
  // the side's normals and a cap needs vertical ones. Rim vertex s is at centre + 1 + s.
  const std::uint32_t centre = count(v);
  v.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2.0f * MathUtil::kPi * static_cast<float>(s) / kSegments;
    v.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                 {0, ny, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
    // The two rim indices swap places so that the triangle's winding turns over together with its
    // normal.
    if (ny > 0) {
      idx.insert(idx.end(), {centre, centre + s + 2, centre + s + 1});
    } else {
      idx.insert(idx.end(), {centre, centre + s + 1, centre + s + 2});
    }
  }
}

// Half a sphere's rings (the upper when up, else the lower) around a centre height.
std::vector<std::array<float, 4>> hemisphere(float radius, float centre, bool up) {
  std::vector<std::array<float, 4>> rows;
  for (int r = 0; r <= kRings / 2; ++r) {
    // Both halves give 6 rows from the bottom up, as lathe expects: t runs from 0 to 0.5 for the
    // upper half and from -0.5 to 0 for the lower. For the upper half r = 2 gives t 0.2, or 36
    // degrees, so a radius of 0.5 becomes about 0.405 at 0.294 above the centre.
    const float t = static_cast<float>(up ? r : r - kRings / 2) / kRings;
    const float polar = MathUtil::kPi * t;  // 0 at the equator for up, -pi/2 at the bottom
    const float c = std::cos(polar);
    const float s = std::sin(polar);
    rows.push_back({radius * c, centre + radius * s, c, s});
  }
  return rows;
}

}  // namespace

// byName casts a position in this list to the enum and make indexes it with the enum, so a shape
// must be added at the same place in both.
const std::vector<std::string_view>& PrimitiveMesh::names() {
  static const std::vector<std::string_view> kNames{"box",      "sphere", "capsule",
                                                    "cylinder", "cone",   "plane"};
  return kNames;
}

// The match is exact, including case, and an unknown name gives no value rather than a default
// shape.
std::optional<PrimitiveType> PrimitiveMesh::byName(std::string_view name) {
  const auto& all = names();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == name) {
      return static_cast<PrimitiveType>(i);
    }
  }
  return std::nullopt;
}

std::shared_ptr<const Mesh> PrimitiveMesh::get(PrimitiveType type) {
  // The array needs one slot per enum value, so it must grow with the enum. A filled slot keeps
  // its mesh for the rest of the program.
  static std::array<std::shared_ptr<const Mesh>, 6> made;
  auto& slot = made[static_cast<std::size_t>(type)];
  if (!slot) {
    slot = make(type);
  }
  return slot;
}

std::shared_ptr<const Mesh> PrimitiveMesh::make(PrimitiveType type) {
  std::vector<Vertex> v;
  Indices idx;
  switch (type) {
    case PrimitiveType::Box:
      box(v, idx);
      break;
    case PrimitiveType::Sphere: {
      auto rows = hemisphere(0.5f, 0.0f, false);
      const auto upper = hemisphere(0.5f, 0.0f, true);
      // Both halves contain the equator at height 0, so the upper one's first row is left out. The
      // 11 remaining rows are distinct.
      rows.insert(rows.end(), upper.begin() + 1, upper.end());
      lathe(v, idx, rows);
      break;
    }
    case PrimitiveType::Capsule: {
      auto rows = hemisphere(0.5f, -0.5f, false);
      const auto upper = hemisphere(0.5f, 0.5f, true);
      // Here both equators stay: they lie at -0.5 and 0.5, and the band lathe draws between them
      // is the capsule's straight side.
      rows.insert(rows.end(), upper.begin(), upper.end());
      lathe(v, idx, rows);
      break;
    }
    case PrimitiveType::Cylinder:
      lathe(v, idx, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
      disc(v, idx, 0.5f, 1.0f, 1.0f);
      disc(v, idx, 0.5f, -1.0f, -1.0f);
      break;
    case PrimitiveType::Cone:
      // The side's normal leans up by the slope: radius 0.5 over height 1.
      lathe(v, idx, {{0.5f, -0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}});
      disc(v, idx, 0.5f, -0.5f, -1.0f);
      break;
    case PrimitiveType::Plane: {
      const std::uint32_t first = count(v);
      v.push_back({{-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 1}});
      v.push_back({{-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 0}});
      v.push_back({{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 0}});
      v.push_back({{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 1}});
      quad(idx, first, first + 1, first + 2, first + 3);
      break;
    }
  }
  return std::make_shared<const Mesh>(std::string(names()[static_cast<std::size_t>(type)]),
                                      std::move(v), std::move(idx));
}

}  // namespace engine
