#include "apps/assetgen/TerrainSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265f;

// A 32-bit integer hash of a lattice point, mapped to 0..1.
float lattice(int x, int z, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x8da6b343u) ^
                    (static_cast<std::uint32_t>(z) * 0xd8163841u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// Value noise in 0..1 with a lattice spacing of `cell` metres.
float noise(float x, float z, float cell, std::uint32_t seed) {
  const float gx = x / cell;
  const float gz = z / cell;
  const int x0 = static_cast<int>(std::floor(gx));
  const int z0 = static_cast<int>(std::floor(gz));
  const float fx = smooth(gx - static_cast<float>(x0));
  const float fz = smooth(gz - static_cast<float>(z0));
  const float near =
      lattice(x0, z0, seed) + (lattice(x0 + 1, z0, seed) - lattice(x0, z0, seed)) * fx;
  const float far =
      lattice(x0, z0 + 1, seed) + (lattice(x0 + 1, z0 + 1, seed) - lattice(x0, z0 + 1, seed)) * fx;
  return near + (far - near) * fz;
}

// Two octaves of rolling ground, 0..1.
float rolling(float x, float z, float cell, std::uint32_t seed) {
  return 0.7f * noise(x, z, cell, seed) + 0.3f * noise(x, z, cell * 0.45f, seed + 17u);
}

// 0 inside `inner` metres of (cx, cz), 1 beyond `outer`, smooth between.
float ring(float x, float z, float cx, float cz, float inner, float outer) {
  const float d = std::hypot(x - cx, z - cz);
  return smooth(std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f));
}

}  // namespace

float TerrainSynth::heightAt(Shape shape, float width, float x, float z) {
  const float c = width * 0.5f;  // the archer starts at the centre
  // Every level keeps a gentle rise toward its rim, so the map reads as a bowl of its own.
  const float rim =
      6.0f * smooth(std::clamp((std::max(std::abs(x - c), std::abs(z - c)) - c * 0.8f) / (c * 0.2f),
                               0.0f, 1.0f));
  switch (shape) {
    case Shape::Hills:
      return 1.0f + rim + 7.0f * rolling(x, z, 34.0f, 11u) * ring(x, z, c, c, 8.0f, 30.0f);
    case Shape::Valley: {
      // A valley floor along z, its sides climbing east and west.
      const float across = std::abs(x - c) / c;
      return 1.0f + rim + 14.0f * smooth(std::clamp((across - 0.2f) / 0.7f, 0.0f, 1.0f)) +
             2.5f * rolling(x, z, 26.0f, 23u);
    }
    case Shape::LakeShore: {
      // A lake in the north-east, its shore a shallow slope down to the water.
      const float lake = 1.0f - ring(x, z, c + 0.42f * c, c + 0.42f * c, 0.18f * c, 0.42f * c);
      return 4.0f + rim + 3.0f * rolling(x, z, 30.0f, 37u) - 5.0f * lake;
    }
    case Shape::Clearing:
      // A flat clearing round the start inside wooded knolls.
      return 1.0f + rim + 9.0f * rolling(x, z, 28.0f, 41u) * ring(x, z, c, c, 18.0f, 42.0f);
    case Shape::Ridges: {
      // Long ridges running north-east with saddles between.
      const float along = (x + z) / width;
      const float ridge = 0.5f + 0.5f * std::sin(along * 2.0f * kPi * 3.0f);
      return 1.0f + rim +
             (6.0f * ridge + 4.0f * rolling(x, z, 40.0f, 53u)) * ring(x, z, c, c, 10.0f, 34.0f);
    }
    case Shape::Highlands:
      return 1.5f + rim +
             (10.0f * rolling(x, z, 56.0f, 61u) + 3.0f * noise(x, z, 14.0f, 67u)) *
                 ring(x, z, c, c, 10.0f, 40.0f);
  }
  return 0.0f;
}

std::vector<TerrainSynth::Terrain> TerrainSynth::all() {
  std::vector<Terrain> terrains = {
      {"level1Hills", Shape::Hills, 160.0f, 20.0f, 41, {}},
      {"level2Valley", Shape::Valley, 192.0f, 24.0f, 49, {}},
      {"level3LakeShore", Shape::LakeShore, 192.0f, 20.0f, 49, {}},
      {"level4Clearing", Shape::Clearing, 224.0f, 20.0f, 57, {}},
      {"level5Ridges", Shape::Ridges, 224.0f, 24.0f, 57, {}},
      {"level5DemoHighlands", Shape::Highlands, 288.0f, 24.0f, 73, {}},
  };
  for (Terrain& t : terrains) {
    const float step = t.width / static_cast<float>(t.resolution - 1);
    t.heights.reserve(static_cast<std::size_t>(t.resolution) *
                      static_cast<std::size_t>(t.resolution));
    for (int row = 0; row < t.resolution; ++row) {
      for (int col = 0; col < t.resolution; ++col) {
        const float h = heightAt(t.shape, t.width, static_cast<float>(col) * step,
                                 static_cast<float>(row) * step);
        t.heights.push_back(std::clamp(h / t.maxHeight, 0.0f, 1.0f));
      }
    }
  }
  return terrains;
}

std::string TerrainSynth::json(const Terrain& terrain) {
  std::ostringstream out;
  out << "{\"size\": [" << terrain.width << ", " << terrain.maxHeight << ", " << terrain.width
      << "], \"resolution\": " << terrain.resolution << ", \"heights\": [";
  out.precision(5);
  for (std::size_t i = 0; i < terrain.heights.size(); ++i) {
    out << (i == 0 ? "" : ", ") << terrain.heights[i];
  }
  out << "]}\n";
  return out.str();
}

bool TerrainSynth::writeAll(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const Terrain& terrain : all()) {
    const std::filesystem::path file = folder / (terrain.name + ".terrain.json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json(terrain);
    out.close();
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
