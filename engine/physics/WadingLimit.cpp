/*
 * Turns the shoreline at a given water depth into a row of box colliders. setUp lays a grid over
 * the water's rectangle, has contour trace where the terrain crosses the height `surface - depth`,
 * and puts one box on each segment it returns. The terrain and the fields are read only during
 * that call, so the boxes do not follow later changes to either.
 */
#include "engine/physics/WadingLimit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<WadingLimit>();

// Caps the height samples at 401 x 401. A side too long for the cap gets cells wider than
// cellMetres: at 1.5 m that starts beyond 600 m.
constexpr int kMaxCellsPerSide = 400;
constexpr float kOverlap = 0.25f;   // metres each piece reaches past its ends, closing corners
constexpr float kThickness = 0.4f;  // metres across
constexpr float kBelow = 1.0f;      // metres the wall reaches under the ground at its line

}  // namespace

void WadingLimit::describe(ComponentTypeBuilder<WadingLimit>& t) {
  t.name("WadingLimit")
      .field("depth", &WadingLimit::depth)
      .field("cellMetres", &WadingLimit::cellMetres)
      .field("wallHeight", &WadingLimit::wallHeight)
      .check(&WadingLimit::checkFields);
}

// The isfinite tests are needed because NaN passes every `<` and `<=` comparison here. setUp
// divides by cellMetres, so its lower bound also keeps zero out of that division.
void WadingLimit::checkFields() const {
  if (!std::isfinite(depth) || depth < 0) {
    throw std::runtime_error("\"depth\" is metres of water, 0 or more");
  }
  if (!std::isfinite(cellMetres) || cellMetres < 0.1f) {
    throw std::runtime_error("\"cellMetres\" is at least 0.1");
  }
  if (!std::isfinite(wallHeight) || wallHeight <= 0) {
    throw std::runtime_error("\"wallHeight\" is metres above the surface, more than 0");
  }
}

std::vector<WadingLimit::Segment> WadingLimit::contour(
    const std::function<float(float, float)>& height, float level, float x0, float z0, float stepX,
    float stepZ, int cellsX, int cellsZ) {
  // Above the level counts as inside; corners exactly on it count as above.
  const std::size_t across = static_cast<std::size_t>(cellsX) + 1;
  // One value per grid corner, row by row along x. Neighbouring cells read the same stored
  // corners, so their segments meet on the shared edge, up to rounding.
  std::vector<float> v(across * (static_cast<std::size_t>(cellsZ) + 1));
  auto at = [&](int i, int j) -> float& {
    return v[static_cast<std::size_t>(j) * across + static_cast<std::size_t>(i)];
  };
  for (int j = 0; j <= cellsZ; ++j) {
    for (int i = 0; i <= cellsX; ++i) {
      at(i, j) =
          height(x0 + static_cast<float>(i) * stepX, z0 + static_cast<float>(j) * stepZ) - level;
    }
  }
  std::vector<Segment> segments;
  for (int j = 0; j < cellsZ; ++j) {
    for (int i = 0; i < cellsX; ++i) {
      // Corners counter-clockwise from (i, j); an edge's crossing by linear interpolation.
      const int ci[4] = {i, i + 1, i + 1, i};
      const int cj[4] = {j, j, j + 1, j + 1};
      float cx[4];
      float cz[4];
      bool crossed[4];
      // Edge e runs from corner e to the next: 0 and 2 lie along x, 1 and 3 along z.
      for (int e = 0; e < 4; ++e) {
        const int a = e;
        const int b = (e + 1) % 4;
        const float va = at(ci[a], cj[a]);
        const float vb = at(ci[b], cj[b]);
        crossed[e] = (va >= 0) != (vb >= 0);
        // The signs differ on a crossed edge, so the divisor is not zero. With va = -0.5 and vb =
        // 1.5, t is 0.25, a quarter of the way along.
        const float t = crossed[e] ? va / (va - vb) : 0.0f;
        cx[e] = x0 + (static_cast<float>(ci[a]) + t * static_cast<float>(ci[b] - ci[a])) * stepX;
        cz[e] = z0 + (static_cast<float>(cj[a]) + t * static_cast<float>(cj[b] - cj[a])) * stepZ;
      }
      int edges[4];
      int n = 0;
      for (int e = 0; e < 4; ++e) {
        if (crossed[e]) {
          edges[n++] = e;
        }
      }
      // Going round the four corners the side changes an even number of times, so n is 0, 2 or 4;
      // 0 adds nothing.
      if (n == 2) {
        segments.push_back({cx[edges[0]], cz[edges[0]], cx[edges[1]], cz[edges[1]]});
      } else if (n == 4) {
        // A saddle: the centre's side decides which corners the two lines cut off.
        const float centre = 0.25f * (at(i, j) + at(i + 1, j) + at(i + 1, j + 1) + at(i, j + 1));
        const bool firstAbove = at(i, j) >= 0;
        // Corner values 1, -2, 1, -1 average -0.25, unlike the first corner, so corners 0 and 2
        // are cut off by edge pairs 3-0 and 1-2.
        if ((centre >= 0) == firstAbove) {
          segments.push_back({cx[0], cz[0], cx[1], cz[1]});
          segments.push_back({cx[2], cz[2], cx[3], cz[3]});
        } else {
          segments.push_back({cx[3], cz[3], cx[0], cz[0]});
          segments.push_back({cx[1], cz[1], cx[2], cz[2]});
        }
      }
    }
  }
  return segments;
}

void WadingLimit::setUp() {
  const Ref<Terrain> terrain = Terrain::activeTerrain(world());
  if (!terrain || !terrain->terrainData) {
    return;  // no ground: nowhere to wade
  }
  const Transform& t = transform();
  const Vector3 corner = t.transformPoint({-0.5f, 0, -0.5f});
  const Vector3 farCorner = t.transformPoint({0.5f, 0, 0.5f});
  const float surface = t.position().y;
  // A half turn or a negative scale can swap the two corners, hence the minimum here and the
  // absolute sizes below.
  const float xMin = std::min(corner.x, farCorner.x);
  const float zMin = std::min(corner.z, farCorner.z);
  auto cells = [&](float metres) {
    // Rounding up keeps cells within cellMetres until the cap: 10 m at 1.5 gives 7 cells of about
    // 1.43 m. At least one cell keeps the step divisions from dividing by zero.
    return std::clamp(static_cast<int>(std::ceil(metres / cellMetres)), 1, kMaxCellsPerSide);
  };
  const int cellsX = cells(std::abs(farCorner.x - corner.x));
  const int cellsZ = cells(std::abs(farCorner.z - corner.z));
  const float stepX = std::abs(farCorner.x - corner.x) / static_cast<float>(cellsX);
  const float stepZ = std::abs(farCorner.z - corner.z) / static_cast<float>(cellsZ);
  const float base = terrain->transform().position().y;
  const float line = surface - depth;
  const std::vector<Segment> segments = contour(
      [&](float x, float z) {
        return terrain->sampleHeight({x, 0, z}) + base;
      },
      line, xMin, zMin, stepX, stepZ, cellsX, cellsZ);

  SceneObject& wall = world().createObject(object().name() + " wading limit");
  wall.setLayer(PhysicsWorld::kCharacterWallLayer);
  const float bottom = line - kBelow;
  const float top = surface + wallHeight;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    const float dx = s.x1 - s.x0;
    const float dz = s.z1 - s.z0;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A grid corner exactly on the level can put both crossings on that corner, giving a segment
    // with no length and no direction to turn a box to.
    if (length < 1e-4f) {
      continue;
    }
    SceneObject& piece = world().createObject("piece " + std::to_string(i + 1));
    piece.setLayer(PhysicsWorld::kCharacterWallLayer);
    piece.transform().setParent(&wall.transform(), false);
    piece.transform().setPosition(
        {0.5f * (s.x0 + s.x1), 0.5f * (bottom + top), 0.5f * (s.z0 + s.z1)});
    // The box's x axis along the piece.
    piece.transform().setRotation(
        Quaternion::fromEuler({0, -std::atan2(dz, dx) * MathUtil::kRad2Deg, 0}));
    auto& box = piece.addComponent<BoxCollider>();
    // The box is centred on the segment, so a 1.5 m segment gets a 2 m box, 0.25 m past each end.
    // With the default fields its height is 0.5 + 1 + 3 = 4.5 m.
    box.size = Vector3{length + 2 * kOverlap, top - bottom, kThickness};
  }
}

}  // namespace engine
