#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TerrainData.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace test {

// A terrain object with a collider, its corner at `corner`. fraction(x, z) gives each sample
// as a fraction of size.y.
inline engine::Terrain& makeTerrain(engine::World& world, int resolution, engine::Vector3 size,
                                    const std::function<float(int x, int z)>& fraction,
                                    engine::Vector3 corner = engine::Vector3::zero()) {
  std::vector<float> heights;
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) {
      heights.push_back(fraction(x, z));
    }
  }
  engine::SceneObject& o = world.createObject("Terrain");
  o.transform().setPosition(corner);
  auto& terrain = o.addComponent<engine::Terrain>();
  terrain.terrainData =
      std::make_shared<const engine::TerrainData>("ground", resolution, std::move(heights), size);
  o.addComponent<engine::TerrainCollider>();
  return terrain;
}

// A plane rising along +x at angleDegrees over size x size metres, its low edge at x = 0.
inline engine::Terrain& makeSlope(engine::World& world, float angleDegrees, float size = 40.0f,
                                  int resolution = 33) {
  const float rise = size * std::tan(angleDegrees * engine::MathUtil::kDeg2Rad);
  const float cells = static_cast<float>(resolution - 1);
  return makeTerrain(world, resolution, {size, rise, size},
                     [cells](int x, int) { return static_cast<float>(x) / cells; });
}

}  // namespace test
