#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AnimationClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"

// Small look-ups that the animal behaviours share.
namespace wildlife {

// The name of a clip set on a behaviour's field. An unset clip throws MissingReference, so the
// calling operation ends with the engine's usual log line instead of crashing.
const std::string& clipName(const std::shared_ptr<const engine::AnimationClip>& clip,
                            std::string_view field);

// World height of the active terrain's ground under position (its y is not used). Throws
// MissingReference when the scene has no active terrain.
float groundHeight(engine::World& world, engine::Vector3 position);

}  // namespace wildlife
