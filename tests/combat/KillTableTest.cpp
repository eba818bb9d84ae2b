/*
 * Pins down the table that turns the tag of a hit object into a kill marker, points and sound. One
 * test compares each row with a written-out copy, one checks that markers and tags are unique, and
 * one checks which other tags count as the enemy group. A change to the table needs the same
 * change in the copy here.
 */
#include "combat/KillTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

using combat::KillRow;

namespace {

TEST(KillTableTest, EachKillTagHasItsMarkerPointsStageScoreAndSound) {
  struct Case {
    std::string_view tag;
    int marker;
    int points;
    bool stageScore;
    bool deathSound;
    bool markerFirst;
  };
  // Points go by kind, 10 for a Dear tag and 15 for a Stag tag, and the stage score starts with
  // Dear8. Dear2 is the exception to keep: it has no death sound and puts its marker first.
  const Case cases[] = {
      {"Dear1", 1, 10, false, true, false}, {"Dear2", 2, 10, false, false, true},
      {"Dear3", 3, 10, false, true, false}, {"Dear4", 4, 10, false, true, false},
      {"Dear5", 5, 10, false, true, false}, {"Dear6", 6, 10, false, true, false},
      {"Dear7", 7, 10, false, true, false}, {"Dear8", 8, 10, true, true, false},
      {"Stag1", 9, 15, true, true, false},  {"Stag2", 10, 15, true, true, false},
      {"Stag3", 11, 15, true, true, false}, {"Stag4", 12, 15, true, true, false},
      {"Stag5", 13, 15, true, true, false}, {"Stag6", 14, 15, true, true, false},
      {"Stag7", 15, 15, true, true, false}, {"Stag8", 16, 15, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    const KillRow* row = combat::killRowFor(c.tag);
    // An ASSERT, because the row is dereferenced right below.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->tag, c.tag);
    EXPECT_EQ(row->marker, c.marker);
    EXPECT_EQ(row->points, c.points);
    EXPECT_EQ(row->stageScore, c.stageScore);
    EXPECT_EQ(row->deathSound, c.deathSound);
    EXPECT_EQ(row->markerFirst, c.markerFirst);
  }
  // Equal sizes rule out a row in the table that the list above does not name.
  EXPECT_EQ(combat::killRows().size(), std::size(cases));
  EXPECT_EQ(combat::killRows().front().tag, "Dear2");  // the hit test tries it first
}

TEST(KillTableTest, EveryMarkerBelongsToOneTag) {
  std::set<int> markers;
  std::set<std::string_view> tags;
  for (const KillRow& row : combat::killRows()) {
    EXPECT_GE(row.marker, 1) << row.tag;
    EXPECT_LE(row.marker, combat::kKillMarkers) << row.tag;
    // insert() reports false in `second` when the value is already there, which exposes a
    // duplicate at its row.
    EXPECT_TRUE(markers.insert(row.marker).second) << row.tag;
    EXPECT_TRUE(tags.insert(row.tag).second) << row.tag;
  }
  // The markers are distinct and lie between 1 and kKillMarkers, so reaching that count means none
  // is left out.
  EXPECT_EQ(markers.size(), static_cast<std::size_t>(combat::kKillMarkers));
}

TEST(KillTableTest, OtherTagsKillNothingAndOnlyTheEnemyGroupPlaysTheDieClip) {
  struct Case {
    std::string_view tag;
    bool enemyGroup;
  };
  // Tags must match exactly: a lower-case letter, a trailing space, an empty tag or a number past
  // the last Stag finds nothing.
  const Case cases[] = {
      {"Enemy", true},     {"cc", true},      {"FirstFloorEnemy", true}, {"SecondFloorEnemy", true},
      {"Untagged", false}, {"Player", false}, {"dear1", false},          {"Stag9", false},
      {"", false},         {"Enemy ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    EXPECT_EQ(combat::killRowFor(c.tag), nullptr);
    EXPECT_EQ(combat::isEnemyGroup(c.tag), c.enemyGroup);
  }
  // The two groups must not overlap, so that a hit is either a kill from the table or a hit on the
  // enemy group.
  for (const KillRow& row : combat::killRows()) {
    EXPECT_FALSE(combat::isEnemyGroup(row.tag)) << row.tag;
  }
}

}  // namespace
