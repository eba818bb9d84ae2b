/*
 * Keeps no state: each call reads the clip or the active terrain afresh.
 */
#include "wildlife/AnimalSupport.h"

#include "engine/core/Required.h"
#include "engine/physics/Terrain.h"

namespace wildlife {

const std::string& clipName(const std::shared_ptr<const engine::AnimationClip>& clip,
                            std::string_view field) {
  // Hands back a reference, so the clip must outlive its use.
  return engine::required(clip, field).name();
}

// A sample of 3 on a terrain at y 10 gives 13.
float groundHeight(engine::World& world, engine::Vector3 position) {
  const engine::Ref<engine::Terrain> terrain = engine::Terrain::activeTerrain(world);
  // The sample is relative to the terrain's own height.
  return terrain->sampleHeight(position) + terrain->transform().position().y;
}

}  // namespace wildlife
