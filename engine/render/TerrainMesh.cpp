/*
 * Builds the ground's geometry from a height map, and its two textures from hashed noise. The mesh
 * is made in passes: heights are sampled into a grid first, because each normal needs its
 * neighbours' heights, then vertices and triangles are laid over the same row-major order. The
 * textures need no input: fixed seeds feed a lattice hash, used directly for single-texel grain
 * and interpolated for broader shapes. Each texture is made on first request and shared
 * afterwards, while a mesh is made anew on each call.
 */
#include "engine/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Value noise on a torus of `period` cells, so that the texture tiles.
float latticeValue(int x, int y, int period, std::uint32_t seed) {
  // The double remainder brings negative coordinates into range: with period 4, -1 becomes 3 and 4
  // becomes 0. Unsigned arithmetic lets the products wrap without undefined behaviour.
  std::uint32_t h = static_cast<std::uint32_t>(((x % period) + period) % period) * 374761393u +
                    static_cast<std::uint32_t>(((y % period) + period) % period) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits, scaled to 0 to 1 with both ends included.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float smoothNoise(float x, float y, int period, std::uint32_t seed) {
  // floor rather than a plain cast, so that -0.25 falls in cell -1 with fraction 0.75.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  // The smoothstep curve is flat at 0 and 1, so the slope has no jump where two cells meet; 0.25
  // becomes 0.15625.
  const float sx = fx * fx * (3 - 2 * fx);
  const float sy = fy * fy * (3 - 2 * fy);
  const float a = latticeValue(x0, y0, period, seed);
  const float b = latticeValue(x0 + 1, y0, period, seed);
  const float c = latticeValue(x0, y0 + 1, period, seed);
  const float d = latticeValue(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Row-major: rows of `side` samples.
std::size_t cellIndex(int x, int z, int side) {
  return static_cast<std::size_t>(z) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
}

}  // namespace

std::shared_ptr<const Mesh> TerrainMesh::build(const TerrainData& data, int subdivisions) {
  // A resolution of 65 with 2 subdivisions gives 128 cells and 129 vertices per side. Subdivisions
  // below 1 count as 1.
  const int cells = (data.resolution() - 1) * std::max(1, subdivisions);
  const int side = cells + 1;
  const Vector3 size = data.size();
  const float stepX = size.x / static_cast<float>(cells);
  const float stepZ = size.z / static_cast<float>(cells);
  std::vector<float> heights(static_cast<std::size_t>(side * side));
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      heights[cellIndex(x, z, side)] =
          data.interpolatedHeight(static_cast<float>(x) * stepX, static_cast<float>(z) * stepZ);
    }
  }
  auto height = [&](int x, int z) {
    x = std::clamp(x, 0, cells);
    z = std::clamp(z, 0, cells);
    return heights[cellIndex(x, z, side)];
  };
  std::vector<Mesh::Vertex> vertices;
  vertices.reserve(heights.size());
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      // The slope by central differences (one-sided at the edges) gives the normal
      // (-dh/dx, 1, -dh/dz).
      const int x0 = std::max(x - 1, 0);
      const int x1 = std::min(x + 1, cells);
      const int z0 = std::max(z - 1, 0);
      const int z1 = std::min(z + 1, cells);
      // The divisor follows the number of steps actually spanned, two inside the grid and one at
      // an edge, so edge slopes are not halved. With stepX 0.5 and heights 1 and 2 on either side,
      // dx is 1 / (2 * 0.5) = 1.
      const float dx = (height(x1, z) - height(x0, z)) / (static_cast<float>(x1 - x0) * stepX);
      const float dz = (height(x, z1) - height(x, z0)) / (static_cast<float>(z1 - z0) * stepZ);
      const float px = static_cast<float>(x) * stepX;
      const float pz = static_cast<float>(z) * stepZ;
      // Texture coordinates run past 1 and count repeats: x = 20 m gives 2.5.
      vertices.push_back({{px, height(x, z), pz},
                          Vector3{-dx, 1.0f, -dz}.normalized(),
                          {px / kTextureMetres, pz / kTextureMetres}});
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells) * 6);
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      // a and b are neighbours in this row, c and d the ones below them in the next. With side 3,
      // cell (1, 0) has a = 1, b = 2, c = 4, d = 5. Both triangles wind so that (c - a) x (d - a)
      // points up, in agreement with the normals; reordering them would turn the faces over.
      const auto a = static_cast<std::uint32_t>(z * side + x);
      const auto b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(side);
      const auto d = c + 1;
      indices.insert(indices.end(), {a, c, d, a, d, b});
    }
  }
  return std::make_shared<const Mesh>(data.name(), std::move(vertices), std::move(indices));
}

std::shared_ptr<const Texture> TerrainMesh::groundTexture() {
  // A local static is initialised once, even if several threads make the first call, and keeps the
  // texture alive until the program ends.
  static const std::shared_ptr<const Texture> made = [] {
    constexpr int kSize = 256;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float fx = static_cast<float>(x) / kSize;
        const float fy = static_cast<float>(y) / kSize;
        // Broad patches of dry and lush grass, finer tufts, and single blades.
        const float broad = smoothNoise(fx * 4, fy * 4, 4, 1);
        const float tufts = smoothNoise(fx * 16, fy * 16, 16, 2);
        const float blades = latticeValue(x, y, kSize, 3);
        // Stretches the noise so that patches saturate: below about 0.21 the grass is fully lush,
        // above about 0.93 fully dry.
        const float dry = std::clamp(broad * 1.4f - 0.3f, 0.0f, 1.0f);
        const float shade = 0.78f + 0.22f * tufts + 0.12f * (blades - 0.5f);
        // Dryness raises red far more than green, which turns the lush green toward yellow.
        const float r = (0.30f + 0.22f * dry) * shade;
        const float g = (0.48f + 0.06f * dry) * shade;
        const float b = (0.16f + 0.06f * dry) * shade;
        const std::size_t i = cellIndex(x, y, kSize) * 4;
        rgba[i] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
        rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
        rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
        rgba[i + 3] = 255;
      }
    }
    return std::make_shared<const Texture>("ground", kSize, kSize, std::move(rgba));
  }();
  return made;
}

std::shared_ptr<const Texture> TerrainMesh::detailTexture() {
  static const std::shared_ptr<const Texture> made = [] {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float fx = static_cast<float>(x) / kSize;
        const float fy = static_cast<float>(y) / kSize;
        // Clods and pebbles, blade-thin streaks and a speckle, around mid grey.
        const float clods = smoothNoise(fx * 8, fy * 8, 8, 11);
        const float streaks =
            smoothNoise(fx * 32, fy * 6, 32, 12) * smoothNoise(fx * 6, fy * 32, 6, 13);
        const float speck = latticeValue(x, y, kSize, 14);
        // Each layer is centred before it is weighted, so the average stays near 0.5. The streaks
        // subtract 0.25 because they are the product of two noises that each average about a half.
        const float v =
            0.5f + 0.28f * (clods - 0.5f) + 0.3f * (streaks - 0.25f) + 0.16f * (speck - 0.5f);
        const auto grey = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        const std::size_t i = cellIndex(x, y, kSize) * 4;
        rgba[i] = grey;
        rgba[i + 1] = grey;
        rgba[i + 2] = grey;
        rgba[i + 3] = 255;
      }
    }
    return std::make_shared<const Texture>("groundDetail", kSize, kSize, std::move(rgba));
  }();
  return made;
}

}  // namespace engine
