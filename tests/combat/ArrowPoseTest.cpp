/*
 * Pins down how a bow draw unfolds as nt runs from 0 to 1: when the arrow is drawn, grabbed and
 * released, how far it has moved and turned from quiver to hand, and when the string follows the
 * hand. Each test walks a table with values on and just beside the limits, so a changed comparison
 * or constant shows up as a failing row.
 */
#include "combat/ArrowPose.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/engine/MathAssertions.h"

using combat::ArrowPose;
using engine::Quaternion;
using engine::Vector3;
using test::sameRotation;
using test::vectorNear;

namespace {

TEST(ArrowPoseTest, TheDrawTakesGrabsAndReleasesTheArrowAtItsPoints) {
  struct Case {
    float nt;
    bool draws;
    bool grabs;
    bool releases;
  };
  // The limits differ in kind: 0.12 itself does not draw yet, 0.2 no longer grabs, and 0.75 does
  // not release yet.
  const Case cases[] = {
      {0.0f, false, false, false},  {0.12f, false, false, false}, {0.1201f, true, true, false},
      {0.1999f, true, true, false}, {0.2f, true, false, false},   {0.75f, true, false, false},
      {0.7501f, true, false, true}, {1.0f, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nt);
    EXPECT_EQ(combat::drawsArrow(c.nt), c.draws);
    EXPECT_EQ(combat::grabsArrow(c.nt), c.grabs);
    EXPECT_EQ(combat::releasesArrow(c.nt), c.releases);
  }
}

TEST(ArrowPoseTest, TheArrowMovesIntoTheHandFirstAndTurnsAfterwards) {
  struct Case {
    float nt;
    float move;
    float turn;
  };
  // The move takes 0.1 of nt from 0.12, so 0.17 gives 0.05 / 0.1 = 0.5. The turn rows fit 6 * (nt
  // - 0.21) held to [0, 1]: 0.3 gives 0.54, and 0.38 would give 1.02 but stays at 1.
  const Case cases[] = {
      {0.12f, 0.0f, 0.0f},
      {0.17f, 0.5f, 0.0f},
      {0.21f, 0.9f, 0.0f},
      {0.22f, 1.0f, 0.06f},
      {0.3f, 1.0f, 0.54f},
      {0.37f, 1.0f, 0.96f},
      {0.38f, 1.0f, 1.0f},
      {0.9f, 1.0f, 1.0f},
      // Before the grab start nothing is blended, but the shares stay in [0, 1].
      {0.05f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nt);
    EXPECT_NEAR(combat::handMoveFraction(c.nt), c.move, 1e-5f);
    EXPECT_NEAR(combat::handTurnFraction(c.nt), c.turn, 1e-5f);
  }
}

TEST(ArrowPoseTest, TheDrawnPoseLiesBetweenTheQuiverAndTheHand) {
  const ArrowPose quiver{{0, 1, -0.2f}, Quaternion::identity()};
  const ArrowPose hand{{0.4f, 1.4f, 0.3f}, Quaternion::euler(0, 0, 90)};
  struct Case {
    float nt;
    Vector3 position;
    float rollDegrees;
  };
  // At 0.13 the move share is 0.1, so z is -0.2 + 0.1 * 0.5 = -0.15 with no roll yet.
  const Case cases[] = {
      {0.13f, {0.04f, 1.04f, -0.15f}, 0},
      {0.22f, {0.4f, 1.4f, 0.3f}, 90 * 0.06f},
      {0.6f, {0.4f, 1.4f, 0.3f}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nt);
    const ArrowPose drawn = combat::drawnArrowPose(quiver, hand, c.nt);
    EXPECT_PRED_FORMAT3(vectorNear, drawn.position, c.position, 1e-5f);
    EXPECT_PRED_FORMAT3(sameRotation, drawn.rotation, Quaternion::euler(0, 0, c.rollDegrees),
                        1e-4f);
  }
}

TEST(ArrowPoseTest, TheStringFollowsTheHandOnlyWhileTheArrowIsHeld) {
  struct Case {
    float nt;
    bool follows;
  };
  // The string lets go at exactly 0.74, a little before releasesArrow turns true just past 0.75.
  const Case cases[] = {
      {0.0f, false},   {0.3f, false},  {0.4375f, false}, {0.44f, true}, {0.6f, true},
      {0.7399f, true}, {0.74f, false}, {0.76f, false},   {0.9f, false}, {1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nt);
    EXPECT_EQ(combat::stringFollowsHand(c.nt), c.follows);
  }
}

}  // namespace
