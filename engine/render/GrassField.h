#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/TerrainData.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

// Tufts of grass and small plants scattered over a terrain round the camera, for the look of
// the ground only: nothing collides with them. Each square cell of ground has its own tufts,
// placed by a generator of this class's own seeded from the cell, so the same ground always
// grows the same grass whatever the game draws from its random numbers. Tufts thin out with
// distance and keep off steep slopes.
class GrassField {
 public:
  static constexpr float kCellMetres = 4.0f;
  static constexpr float kReach = 24.0f;   // metres from the centre where the last tufts stand
  static constexpr float kDensity = 4.0f;  // tufts per square metre near the centre

  struct Tuft {
    Vector3 position;  // its foot, in the world
    float angle;       // radians about the vertical
    float scale;       // 1: the tuft mesh as built
    float shade;       // 0..1: from dry to lush
  };

  // The tufts round `centre` (world metres) on the terrain whose corner is at `origin`.
  void collect(const std::shared_ptr<const TerrainData>& data, Vector3 origin, Vector3 centre,
               std::vector<Tuft>& out);
  // One tuft: thin bent blades round its foot, a third of a metre tall at most; uv.y is the height
  // along a blade (0 at the foot, 1 at the tip), uv.x 1 on the blades of a small flowering plant.
  static std::shared_ptr<const Mesh> tuftMesh();
  // How many of the tufts within reach stand at `distance` metres, 0..1.
  static float keptShare(float distance);

 private:
  struct Candidate {
    Tuft tuft;
    float rank;  // 0..1: kept while the share at its distance is above it
  };
  const std::vector<Candidate>& cell(const TerrainData& data, Vector3 origin, int x, int z);

  std::shared_ptr<const TerrainData> data_;  // what the cells were grown on
  Vector3 origin_;
  std::unordered_map<std::uint64_t, std::vector<Candidate>> cells_;
};

}  // namespace engine
