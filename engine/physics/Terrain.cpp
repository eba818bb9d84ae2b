/*
 * Keeps each terrain listed in its world's PhysicsWorld while it exists, and answers height
 * queries straight from the terrain data, without the collision scene.
 */
#include "engine/physics/Terrain.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Terrain>();

}  // namespace

void Terrain::describe(ComponentTypeBuilder<Terrain>& t) {
  t.name("Terrain").field("terrainData", &Terrain::terrainData);
}

Terrain::Terrain() {
  PhysicsWorld::of(world()).addTerrain(*this);
}

// The copy shares the height data through the shared_ptr and is listed as a terrain of its own.
Terrain::Terrain(const Terrain& other) : Component(other), terrainData(other.terrainData) {
  PhysicsWorld::of(world()).addTerrain(*this);
}

Terrain::~Terrain() {
  PhysicsWorld::of(world()).removeTerrain(*this);
}

Ref<Terrain> Terrain::activeTerrain(World& world) {
  // Asking adds no physics to a world without terrains (a system may be asking mid-frame).
  const PhysicsWorld* physics = world.system<PhysicsWorld>();
  return physics != nullptr ? physics->activeTerrain() : Ref<Terrain>();
}

float Terrain::sampleHeight(Vector3 worldPosition) const {
  if (!terrainData) {
    throw MissingReference("the Terrain on \"" + object().path() + "\" has no TerrainData");
  }
  // Only the position is subtracted: with the terrain at (10, 5, 0), the point (12, 99, 3) samples
  // x 2, z 3.
  const Vector3 local = worldPosition - transform().position();
  return terrainData->interpolatedHeight(local.x, local.z);
}

}  // namespace engine
