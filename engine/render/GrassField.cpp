/*
 * Scatters grass tufts over a terrain around a centre point and builds the mesh for one tuft. The
 * ground is divided into square cells, whose candidate tufts are generated on first use from a
 * seed made of the cell's coordinates, then cached. Each collect call walks the cells around the
 * centre and keeps a candidate when its fixed rank is below the share allowed at its distance. The
 * cache belongs to one terrain and origin, and is emptied when either changes.
 */
#include "engine/render/GrassField.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A small generator of the field's own (SplitMix64), seeded from the cell.
class CellRandom {
 public:
  explicit CellRandom(std::uint64_t seed) : state_(seed) {}
  float next() {  // 0 (inclusive) to 1 (exclusive)
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and rounding
    // can't bring it up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }

 private:
  std::uint64_t state_;
};

std::uint64_t cellKey(int x, int z) {
  // Going through 32 bits unsigned stops a negative z from spreading its sign over x's half: x =
  // 1, z = -1 gives 0x00000001ffffffff. The purge in collect reverses this packing.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(z);
}

// With the slope measured over one metre, a rise of 0.75 m gives 1 / sqrt(1 + 0.75 * 0.75) = 0.8,
// the limit.
constexpr float kSteepest = 0.8f;  // the smallest upward normal that still grows grass
constexpr float kTwoPi = 6.2831853f;

}  // namespace

std::shared_ptr<const Mesh> GrassField::tuftMesh() {
  static const std::shared_ptr<const Mesh> made = [] {
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    CellRandom random(7);
    constexpr int kBlades = 7;
    for (int i = 0; i < kBlades; ++i) {
      // Blades lean out from the foot, each two segments that bend further at the top; the
      // last two are a small plant's stalks, its tips flowering.
      const float angle = (static_cast<float>(i) + 0.5f * random.next()) * kTwoPi / kBlades;
      const float lean = 0.04f + 0.07f * random.next();
      const float height = 0.12f + 0.12f * random.next();
      const float width = 0.012f + 0.008f * random.next();
      const float plant = i >= kBlades - 2 ? 1.0f : 0.0f;
      const Vector3 out{std::cos(angle), 0, std::sin(angle)};
      const Vector3 side{-out.z, 0, out.x};
      const Vector3 foot = out * (0.04f + 0.08f * random.next());
      // The lower 60% of the height takes 35% of the lean and the rest takes 65%, which makes the
      // bend.
      const Vector3 mid = foot + out * (lean * 0.35f) + Vector3{0, height * 0.6f, 0};
      const Vector3 tip = foot + out * lean + Vector3{0, height * (1.0f + 0.3f * plant), 0};
      const Vector3 normal = Vector3{out.x * 0.3f, 1.0f, out.z * 0.3f}.normalized();
      const auto first = static_cast<std::uint32_t>(vertices.size());
      // The first texture coordinate marks a plant stalk (1) or a grass blade (0); the second runs
      // from 0 at the foot to 1 at the tip.
      vertices.push_back({foot - side * width, normal, {plant, 0.0f}});
      vertices.push_back({foot + side * width, normal, {plant, 0.0f}});
      vertices.push_back({mid - side * (width * 0.6f), normal, {plant, 0.6f}});
      vertices.push_back({mid + side * (width * 0.6f), normal, {plant, 0.6f}});
      vertices.push_back({tip, normal, {plant, 1.0f}});
      indices.insert(indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2,
                                     first + 2, first + 3, first + 4});
    }
    return std::make_shared<const Mesh>("grassTuft", std::move(vertices), std::move(indices));
  }();
  return made;
}

float GrassField::keptShare(float distance) {
  // All of them close by, then fewer and fewer out to the reach.
  const float t = std::clamp((distance - 6.0f) / (kReach - 6.0f), 0.0f, 1.0f);
  // Gives 1 up to 6 m, a quarter halfway from there to kReach, and 0 from kReach on. Ranks lie in
  // [0, 1), so near tufts all pass and those beyond the reach all fail.
  return (1.0f - t) * (1.0f - t);
}

const std::vector<GrassField::Candidate>& GrassField::cell(const TerrainData& data, Vector3 origin,
                                                           int x, int z) {
  // The entry is made before it is filled, so a cell with no grass is remembered as empty and not
  // generated again.
  auto [it, added] = cells_.try_emplace(cellKey(x, z));
  if (!added) {
    return it->second;
  }
  CellRandom random(cellKey(x, z) * 0x2545f4914f6cdd1dull + 0x5851f42d4c957f2dull);
  const auto count = static_cast<int>(kDensity * kCellMetres * kCellMetres);
  const Vector3 size = data.size();
  for (int i = 0; i < count; ++i) {
    // All six numbers are drawn before any rejection, so a candidate dropped for its place or
    // slope does not shift the values of those after it.
    const float lx = (static_cast<float>(x) + random.next()) * kCellMetres;
    const float lz = (static_cast<float>(z) + random.next()) * kCellMetres;
    const float angle = random.next() * kTwoPi;
    const float scale = 0.7f + 0.6f * random.next();
    const float shade = random.next();
    const float rank = random.next();
    if (lx < 0 || lz < 0 || lx > size.x || lz > size.z) {
      continue;
    }
    // The slope from the heights half a metre either side.
    const float dx =
        data.interpolatedHeight(lx + 0.5f, lz) - data.interpolatedHeight(lx - 0.5f, lz);
    const float dz =
        data.interpolatedHeight(lx, lz + 0.5f) - data.interpolatedHeight(lx, lz - 0.5f);
    if (Vector3{-dx, 1.0f, -dz}.normalized().y < kSteepest) {
      continue;
    }
    const Vector3 foot{origin.x + lx, origin.y + data.interpolatedHeight(lx, lz), origin.z + lz};
    it->second.push_back({{foot, angle, scale, shade}, rank});
  }
  return it->second;
}

void GrassField::collect(const std::shared_ptr<const TerrainData>& data, Vector3 origin,
                         Vector3 centre, std::vector<Tuft>& out) {
  // Cleared before the null check, so a missing terrain leaves no tufts from an earlier call.
  out.clear();
  if (!data) {
    return;
  }
  if (data != data_ || !(origin == origin_)) {
    data_ = data;
    origin_ = origin;
    // Cached tufts hold world positions and heights, which are wrong for another terrain or
    // origin.
    cells_.clear();
  }
  const float cx = (centre.x - origin.x) / kCellMetres;
  const float cz = (centre.z - origin.z) / kCellMetres;
  const int reach = static_cast<int>(std::ceil(kReach / kCellMetres));
  const int x0 = static_cast<int>(std::floor(cx)) - reach;
  const int z0 = static_cast<int>(std::floor(cz)) - reach;
  // Cells far behind are let go, so that a long walk keeps memory bounded.
  if (cells_.size() >
      std::size_t{16} * static_cast<std::size_t>(reach) * static_cast<std::size_t>(reach)) {
    // Runs before the cells are gathered. With a reach of 5 it starts above 400 cached cells,
    // while one call visits 11 * 11 = 121, and it drops those more than 10 cells away on either
    // axis.
    for (auto it = cells_.begin(); it != cells_.end();) {
      const auto x = static_cast<std::int32_t>(it->first >> 32);
      const auto z = static_cast<std::int32_t>(it->first & 0xffffffffu);
      if (std::abs(static_cast<float>(x) - cx) > 2.0f * static_cast<float>(reach) ||
          std::abs(static_cast<float>(z) - cz) > 2.0f * static_cast<float>(reach)) {
        it = cells_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (int z = z0; z <= z0 + 2 * reach; ++z) {
    for (int x = x0; x <= x0 + 2 * reach; ++x) {
      for (const Candidate& c : cell(*data, origin, x, z)) {
        const float dx = c.tuft.position.x - centre.x;
        const float dz = c.tuft.position.z - centre.z;
        // A candidate's rank never changes, so coming closer only adds tufts to those already
        // shown, without swapping them.
        if (c.rank < keptShare(std::sqrt(dx * dx + dz * dz))) {
          out.push_back(c.tuft);
        }
      }
    }
  }
}

}  // namespace engine
