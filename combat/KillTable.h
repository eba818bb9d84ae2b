#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What a shot does to the animal it hits, by the tag of the collider the aim ray meets.
namespace combat {

// Points a stage-score kill adds to the stage controller's score.
inline constexpr std::int32_t kStageScorePoints = 10;
inline constexpr int kKillMarkers = 16;

// One kill tag of the hit test.
struct KillRow {
  std::string_view tag;
  int marker;           // 1 to kKillMarkers: the Stag<marker>Empty object activated
  std::int32_t points;  // added to the run's score
  bool stageScore;      // also kStageScorePoints to the stage controller's score
  bool deathSound;
  bool markerFirst;  // the marker goes up before the counts
};

// The kill tags in the order the hit test tries them.
std::span<const KillRow> killRows();
// The row of tag, or null when the tag kills nothing.
const KillRow* killRowFor(std::string_view tag);
// Tags whose hit plays the controller's own "die" clip and scores nothing.
bool isEnemyGroup(std::string_view tag);

}  // namespace combat
