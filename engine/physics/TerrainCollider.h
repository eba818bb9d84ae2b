#pragma once

#include <memory>

#include "engine/assets/TerrainData.h"
#include "engine/physics/Collider.h"

namespace engine {

// The ground of a height map, met from above only: a ray from below the surface passes
// through. It uses its own terrainData, or else that of the Terrain on the same object, and
// like the Terrain it lies on its object's position along the world axes.
class TerrainCollider : public Collider {
 public:
  static void describe(ComponentTypeBuilder<TerrainCollider>& t);

  std::shared_ptr<const TerrainData> terrainData;

 private:
  Shape shape() const override;
};

}  // namespace engine
