/*
 * Takes saved progress from the store on each call and adds the levels marked done in this object,
 * so the choice follows the store without a copy of it.
 */
#include "apps/stagbow/autoplay/LevelChoice.h"

#include "engine/store/Store.h"
#include "state/PersistedKeys.h"

namespace autoplay {
namespace {

// A level outside 1 to kClearableLevels is not looked up and reads as not cleared, so open(store,
// 0) is false.
bool clearedByKey(const engine::Store& store, int level) {
  return level >= 1 && level <= PersistedKeys::kClearableLevels &&
         store.getString(PersistedKeys::levelKey(level)) == PersistedKeys::kTrueText;
}

}  // namespace

bool LevelChoice::open(const engine::Store& store, int level) {
  return level == 1 || clearedByKey(store, level - 1);
}

bool LevelChoice::done(const engine::Store& store, int level) const {
  return clearedByKey(store, level) || done_.contains(level);
}

std::optional<int> LevelChoice::next(const engine::Store& store) const {
  for (int level = 1; level <= kLevels; ++level) {
    if (open(store, level) && !done(store, level)) {
      return level;
    }
  }
  return std::nullopt;
}

std::optional<int> LevelChoice::takePick() {
  const std::optional<int> pick = picked_;
  picked_.reset();
  return pick;
}

}  // namespace autoplay
