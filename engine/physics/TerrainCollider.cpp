/*
 * Supplies a height map as a collision shape, choosing its source anew at each call.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/physics/Terrain.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<TerrainCollider>();

}  // namespace

void TerrainCollider::describe(ComponentTypeBuilder<TerrainCollider>& t) {
  t.name("TerrainCollider").field("terrainData", &TerrainCollider::terrainData);
  describeCollider(t);
}

Collider::Shape TerrainCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Terrain;
  s.terrain = terrainData;
  // The collider's own data wins. If the Terrain has none either, the shape stays without data,
  // and CollisionScene logs that and leaves it out.
  if (!s.terrain) {
    if (Ref<Terrain> terrain = object().getComponent<Terrain>()) {
      s.terrain = terrain->terrainData;
    }
  }
  return s;
}

}  // namespace engine
