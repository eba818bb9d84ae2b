#include "wildlife/AnimalSupport.h"

#include "engine/MissingReference.h"
#include "engine/Terrain.h"

namespace wildlife {

const std::string& clipName(const std::shared_ptr<const engine::AnimationClip>& clip,
                            std::string_view field) {
  if (!clip) {
    throw engine::MissingReference("no AnimationClip is set in " + std::string(field));
  }
  return clip->name();
}

float groundHeight(engine::World& world, engine::Vector3 position) {
  const engine::Ref<engine::Terrain> terrain = engine::Terrain::activeTerrain(world);
  // The sample is relative to the terrain's own height.
  return terrain->sampleHeight(position) + terrain->transform().position().y;
}

}  // namespace wildlife
