/*
 * Answers from two flags first, then compares matrices element by element; drawn() resets
 * everything due() reads.
 */
#include "engine/render/FarShadowSchedule.h"

#include <cmath>
#include <cstddef>

namespace engine {

bool FarShadowSchedule::due(const ShadowCascades::Map& now) const {
  // While valid_ is false, drawn_ is no map to compare with.
  if (!valid_ || aged_) {
    return true;
  }
  for (std::size_t i = 0; i < now.viewProjection.m.size(); ++i) {
    if (std::abs(now.viewProjection.m[i] - drawn_.viewProjection.m[i]) > kMostShift) {
      return true;
    }
  }
  return false;
}

void FarShadowSchedule::drawn(const ShadowCascades::Map& map) {
  drawn_ = map;
  valid_ = true;
  aged_ = false;
}

}  // namespace engine
