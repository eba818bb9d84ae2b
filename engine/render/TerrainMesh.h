#pragma once

#include <memory>

#include "engine/assets/TerrainData.h"
#include "engine/assets/Texture.h"
#include "engine/render/Mesh.h"

namespace engine {

// The drawable ground of a terrain: a lit height-field mesh and the texture laid over it.
class TerrainMesh {
 public:
  // Metres of ground that one repeat of the ground texture covers.
  static constexpr float kTextureMetres = 8.0f;

  // A grid over the whole terrain, in the terrain's own space (its corner at the origin),
  // `subdivisions` vertices per cell edge of the height map (heights between samples are
  // bilinear), normals from the slope, and texture coordinates in repeats of the texture.
  static std::shared_ptr<const Mesh> build(const TerrainData& data, int subdivisions = 2);
  // Metres of ground that one repeat of the detail texture covers.
  static constexpr float kDetailMetres = 1.6f;

  // A grass texture that tiles without seams, the same every time.
  static std::shared_ptr<const Texture> groundTexture();
  // Fine grey grain laid over the ground near the camera (mid grey: no change), tiling too.
  static std::shared_ptr<const Texture> detailTexture();
};

}  // namespace engine
