#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector3.h"

namespace engine {

// A height map: resolution x resolution samples spread evenly over size.x (along x) by size.z
// (along z), each a fraction 0..1 of the maximum height size.y. Sample (0, 0) is the corner at
// the terrain object's position.
class TerrainData : public Asset {
 public:
  // heights is row-major with rows along z: heights[z * resolution + x]. A resolution below 2,
  // a count other than resolution squared, a non-finite height or a size that is negative or
  // not finite (or zero across) is refused with std::invalid_argument naming the asset.
  // Heights outside 0..1 are clamped.
  TerrainData(std::string name, int resolution, std::vector<float> heights, Vector3 size);

  int resolution() const { return resolution_; }
  Vector3 size() const { return size_; }
  // Sample (x, z) in metres above the terrain's base.
  float heightAt(int x, int z) const;
  // Bilinear height in metres at (x, z) metres from the terrain's corner; points beyond the
  // edges take the height at the nearest edge.
  float interpolatedHeight(float x, float z) const;
  // Every sample in metres, in the row-major order of the constructor.
  std::vector<float> heightsInMetres() const;

 private:
  int resolution_;
  std::vector<float> heights_;  // fractions of size_.y
  Vector3 size_;
};

}  // namespace engine
