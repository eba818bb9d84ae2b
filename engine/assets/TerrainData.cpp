/*
 * Validates a square height map once and then answers height queries in metres. Heights stay
 * stored as fractions and are multiplied by size_.y on the way out, and every lookup clamps to the
 * grid, so positions off the terrain read its edge.
 */
#include "engine/assets/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/MathUtil.h"

namespace engine {

TerrainData::TerrainData(std::string name, int resolution, std::vector<float> heights, Vector3 size)
    : Asset(std::move(name)), resolution_(resolution), heights_(std::move(heights)), size_(size) {
  const std::string what = "terrain data \"" + this->name() + "\": ";
  // Interpolation needs at least one cell, that is two samples a side.
  if (resolution_ < 2) {
    throw std::invalid_argument(what + "the resolution must be at least 2, not " +
                                std::to_string(resolution_));
  }
  const std::size_t expected = static_cast<std::size_t>(resolution_) * resolution_;
  if (heights_.size() != expected) {
    throw std::invalid_argument(what + "expected " + std::to_string(expected) + " heights, got " +
                                std::to_string(heights_.size()));
  }
  if (!size_.isFinite() || size_.x <= 0 || size_.z <= 0 || size_.y < 0) {
    throw std::invalid_argument(what + "the size " + size_.toString() +
                                " must be finite, positive across and not negative in height");
  }
  for (float& h : heights_) {
    // Tested before clamping, which would turn an infinite height into an ordinary one.
    if (!std::isfinite(h)) {
      throw std::invalid_argument(what + "a height is not a finite number");
    }
    h = MathUtil::clamp01(h);
  }
}

float TerrainData::heightAt(int x, int z) const {
  x = std::clamp(x, 0, resolution_ - 1);
  z = std::clamp(z, 0, resolution_ - 1);
  // Rows run along z: with resolution 3, sample (1, 2) is at index 7.
  return heights_[static_cast<std::size_t>(z) * resolution_ + x] * size_.y;
}

float TerrainData::interpolatedHeight(float x, float z) const {
  const float cells = static_cast<float>(resolution_ - 1);
  // Grid coordinates, clamped to the edges (NaN lands on the first sample).
  const float gx = MathUtil::clamp(std::isnan(x) ? 0.0f : x / size_.x * cells, 0.0f, cells);
  const float gz = MathUtil::clamp(std::isnan(z) ? 0.0f : z / size_.z * cells, 0.0f, cells);
  // Stops at the last cell so that x0 + 1 stays on the grid. With resolution 3 and 10 metres
  // across, x = 10 gives gx = 2, x0 = 1 and fx = 1, which is exactly the last sample.
  const int x0 = std::min(static_cast<int>(gx), resolution_ - 2);
  const int z0 = std::min(static_cast<int>(gz), resolution_ - 2);
  const float fx = gx - static_cast<float>(x0);
  const float fz = gz - static_cast<float>(z0);
  // Blends along x on the two rows around the point, then between the rows along z.
  const float near = MathUtil::lerp(heightAt(x0, z0), heightAt(x0 + 1, z0), fx);
  const float far = MathUtil::lerp(heightAt(x0, z0 + 1), heightAt(x0 + 1, z0 + 1), fx);
  return MathUtil::lerp(near, far, fz);
}

std::vector<float> TerrainData::heightsInMetres() const {
  std::vector<float> metres(heights_.size());
  std::transform(heights_.begin(), heights_.end(), metres.begin(),
                 [&](float h) { return h * size_.y; });
  return metres;
}

}  // namespace engine
