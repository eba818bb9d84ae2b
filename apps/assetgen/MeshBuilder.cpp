/*
 * Builds flat-shaded meshes out of simple solids, grouped into one primitive per material. use()
 * picks the material and bone, and the shapes added afterwards take both from that shared state,
 * so it has to be called before the first shape. The solids break down into quads and triangles,
 * and triangle() is the one place where vertices are stored. Callers need not care about winding:
 * they pass a point inside the solid, and each face is turned away from it.
 */
#include "apps/assetgen/MeshBuilder.h"

#include <cmath>
#include <numbers>

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Any unit vector at right angles to `axis`.
Vector3 across(Vector3 axis) {
  // The axis must be a unit vector. Near the vertical, its cross product with up would shrink
  // towards zero, so right is used instead.
  const Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Vector3::cross(axis, helper).normalized();
}

// A hash of a point's index and a seed, in [-1, 1].
float jitter(std::uint32_t seed, std::uint32_t n) {
  std::uint32_t h = seed * 0x9E3779B9u ^ (n + 0x7F4A7C15u) * 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

// Materials are told apart by name alone: the first one given under a name sets the colour and
// surface for later shapes that use it.
void MeshBuilder::use(int bone, const Material& material) {
  bone_ = bone;
  for (std::size_t i = 0; i < primitives_.size(); ++i) {
    if (primitives_[i].material.name == material.name) {
      current_ = i;
      return;
    }
  }
  primitives_.push_back({material, {}, {}});
  current_ = primitives_.size() - 1;
}

std::size_t MeshBuilder::triangleCount() const {
  std::size_t n = 0;
  for (const Primitive& p : primitives_) {
    n += p.indices.size() / 3;
  }
  return n;
}

// The corners may come in either order. The normal matches the winding a, b, c as seen clockwise
// from outside, and `inside` must lie on the inner side of the face.
void MeshBuilder::triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  Vector3 n = Vector3::cross(c - a, b - a);
  if (n.magnitude() < 1e-9f) {
    return;  // a degenerate sliver (a cone's tip) draws nothing
  }
  n = n.normalized();
  // Swapping two corners reverses the winding, so the normal has to flip with it.
  if (Vector3::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  // Corners are not shared between triangles, which gives each face its own normal and hard edges.
  // at() throws if use() was never called.
  Primitive& p = primitives_.at(current_);
  const auto first = static_cast<std::uint32_t>(p.vertices.size());
  // Texture coordinates from the position, for a tiling texture.
  for (const Vector3& v : {a, b, c}) {
    // Faces that point mostly up or down are mapped from above, others by height and x + z. The
    // texture repeats every half unit: the wall point (1, 0.5, 0.25) gets (2.5, 1).
    const Vector2 uv = (std::abs(n.y) > 0.7f ? Vector2{v.x, v.z} : Vector2{v.x + v.z, v.y}) * 2.0f;
    p.vertices.push_back({v, n, uv, bone_});
  }
  p.indices.insert(p.indices.end(), {first, first + 1, first + 2});
}

// The corners must follow the outline, in either direction, because the split runs from a to c.
void MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
  triangle(a, b, c, inside);
  triangle(a, c, d, inside);
}

void MeshBuilder::box(Vector3 centre, Vector3 size, Quaternion rotation) {
  Vector3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the side on x, y and z: corner 5 is +x, -y, +z. `size` is the full
    // extent, whereas ball() takes radii.
    const Vector3 local{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                        (i & 4 ? 0.5f : -0.5f) * size.z};
    corner[i] = centre + rotation * local;
  }
  static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    quad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], centre);
  }
}

// A tapered prism with closed ends; `from` and `to` must differ to give it a direction. A radius
// of 0 makes a cone, whose collapsed triangles triangle() drops.
void MeshBuilder::limb(Vector3 from, Vector3 to, float r0, float r1, int sides, float flatten) {
  const Vector3 axis = (to - from).normalized();
  const Vector3 u = across(axis);
  const Vector3 w = Vector3::cross(axis, u);
  const Vector3 inside = (from + to) * 0.5f;
  std::vector<Vector3> bottom;
  std::vector<Vector3> top;
  for (int i = 0; i < sides; ++i) {
    // The half step puts flat sides, not edges, towards u and w when there are four sides.
    const float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    const Vector3 dir = u * std::cos(a) + w * (std::sin(a) * flatten);
    bottom.push_back(from + dir * r0);
    top.push_back(to + dir * r1);
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const auto ui = static_cast<std::size_t>(i);
    const auto uj = static_cast<std::size_t>(j);
    quad(bottom[ui], bottom[uj], top[uj], top[ui], inside);
    triangle(from, bottom[ui], bottom[uj], inside);
    triangle(to, top[ui], top[uj], inside);
  }
}

// Points of an ellipsoid from its lowest ring to its highest, before rotation. The poles are
// single points, and odd rings are turned by half a segment so that the facets are staggered.
// `count` must be at least 2 to enclose a volume.
std::vector<std::vector<Vector3>> MeshBuilder::rings(Vector3 centre, Vector3 radii, int count,
                                                     int segments, Quaternion rotation) {
  std::vector<std::vector<Vector3>> out;
  for (int r = 0; r <= count; ++r) {
    const float polar =
        std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(count);
    std::vector<Vector3> ring;
    const int points = r == 0 || r == count ? 1 : segments;
    for (int s = 0; s < points; ++s) {
      const float a = kTau * (static_cast<float>(s) + 0.5f * static_cast<float>(r % 2)) /
                      static_cast<float>(segments);
      const Vector3 local{std::sin(polar) * std::cos(a) * radii.x, -std::cos(polar) * radii.y,
                          std::sin(polar) * std::sin(a) * radii.z};
      ring.push_back(centre + rotation * local);
    }
    out.push_back(std::move(ring));
  }
  return out;
}

// Joins neighbouring rings: fans at the single-point poles, quads between. Rings joined by quads
// must have equally many points, as one index runs through both.
void MeshBuilder::closedRings(const std::vector<std::vector<Vector3>>& points, Vector3 inside) {
  for (std::size_t r = 0; r + 1 < points.size(); ++r) {
    const std::vector<Vector3>& lo = points[r];
    const std::vector<Vector3>& hi = points[r + 1];
    if (lo.size() == 1) {
      for (std::size_t s = 0; s < hi.size(); ++s) {
        triangle(lo[0], hi[s], hi[(s + 1) % hi.size()], inside);
      }
    } else if (hi.size() == 1) {
      for (std::size_t s = 0; s < lo.size(); ++s) {
        triangle(hi[0], lo[s], lo[(s + 1) % lo.size()], inside);
      }
    } else {
      for (std::size_t s = 0; s < lo.size(); ++s) {
        quad(lo[s], lo[(s + 1) % lo.size()], hi[(s + 1) % hi.size()], hi[s], inside);
      }
    }
  }
}

void MeshBuilder::ball(Vector3 centre, Vector3 radii, int count, int segments,
                       Quaternion rotation) {
  closedRings(rings(centre, radii, count, segments, rotation), centre);
}

// Moves points along their lines from the centre, by a factor of 0.8 to 1.2 for a roughness of
// 0.2. Below 1, the centre stays inside, as closedRings() needs. Points move before the faces are
// made, so neighbouring faces still meet without gaps.
void MeshBuilder::lump(Vector3 centre, Vector3 radii, std::uint32_t seed, float roughness) {
  std::vector<std::vector<Vector3>> points = rings(centre, radii, 4, 7, Quaternion::identity());
  std::uint32_t n = 0;
  for (std::vector<Vector3>& ring : points) {
    for (Vector3& p : ring) {
      p = centre + (p - centre) * (1.0f + roughness * jitter(seed, n++));
    }
  }
  closedRings(points, centre);
}
