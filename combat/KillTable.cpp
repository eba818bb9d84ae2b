/*
 * Maps the tag of a hit object to its kill data and tells enemy tags apart, by exact comparison
 * against two fixed tables.
 */
#include "combat/KillTable.h"

#include <array>

namespace combat {

namespace {

// Markers run from 1 to 16 without repeats but do not follow row order: Dear2 stands first with
// marker 2. All sixteen kills together give 8 * 10 + 8 * 15 = 200 points.
constexpr std::array<KillRow, kKillMarkers> kRows{{
    {"Dear2", 2, 10, false, false, true},
    {"Dear1", 1, 10, false, true, false},
    {"Dear3", 3, 10, false, true, false},
    {"Dear4", 4, 10, false, true, false},
    {"Dear5", 5, 10, false, true, false},
    {"Dear6", 6, 10, false, true, false},
    {"Dear7", 7, 10, false, true, false},
    {"Dear8", 8, 10, true, true, false},
    {"Stag1", 9, 15, true, true, false},
    {"Stag2", 10, 15, true, true, false},
    {"Stag3", 11, 15, true, true, false},
    {"Stag4", 12, 15, true, true, false},
    {"Stag5", 13, 15, true, true, false},
    {"Stag6", 14, 15, true, true, false},
    {"Stag7", 15, 15, true, true, false},
    {"Stag8", 16, 15, true, true, false},
}};

constexpr std::array<std::string_view, 4> kEnemyGroup{"Enemy", "cc", "FirstFloorEnemy",
                                                      "SecondFloorEnemy"};

}  // namespace

std::span<const KillRow> killRows() {
  return kRows;
}

// The pointer leads into the static table and stays valid; an unlisted tag gives null, which the
// caller must test.
const KillRow* killRowFor(std::string_view tag) {
  for (const KillRow& row : kRows) {
    if (row.tag == tag) {
      return &row;
    }
  }
  return nullptr;
}

bool isEnemyGroup(std::string_view tag) {
  for (std::string_view enemy : kEnemyGroup) {
    if (enemy == tag) {
      return true;
    }
  }
  return false;
}

}  // namespace combat
