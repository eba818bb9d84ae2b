#pragma once

#include <memory>

#include "engine/assets/TerrainData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

class World;

// A height-mapped ground. It lies on its object's position, along the world axes: the object's
// rotation and scale do not apply. Give the object a TerrainCollider for rays and movement.
class Terrain : public Component {
 public:
  static void describe(ComponentTypeBuilder<Terrain>& t);

  Terrain();
  Terrain(const Terrain& other);
  ~Terrain() override;

  std::shared_ptr<const TerrainData> terrainData;

  // The first terrain, in creation order, on an active object; empty when there is none.
  static Ref<Terrain> activeTerrain(World& world);

  // The ground height under worldPosition (x and z; y is not used), bilinear between samples,
  // in the terrain's own y: the world height is sampleHeight(p) + the terrain's position y.
  // Points beyond the edges take the nearest edge's height. Throws MissingReference without
  // terrain data. The collider splits each cell in two triangles: along the grid lines both
  // agree; inside a cell they differ by up to a quarter of the cell's twist (h00-h10-h01+h11).
  float sampleHeight(Vector3 worldPosition) const;
};

}  // namespace engine
