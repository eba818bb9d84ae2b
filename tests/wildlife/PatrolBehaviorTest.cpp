/*
 * Checks how a patrolling animal walks between its points, waits at them, follows the ground and
 * copes with missing content. The fixture builds an animal with its combat off, and tests step the
 * world frame by frame while watching the position and the clips on the animal's own Animation. An
 * arrival shows as the rest clip starting or as the animal moving again after standing still. A
 * point counts as reached from less than 5 m away, so animals stop short of it.
 */
#include "wildlife/PatrolBehavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/wildlife/AnimalWorld.h"

using engine::Vector3;
using test::Animal;
using test::AnimalWorld;

namespace {

class PatrolTest : public AnimalWorld {
 protected:
  // A patrolling animal, its combat off as the scene holds it.
  PatrolBehavior& patroller(Vector3 at, const std::vector<Vector3>& points, float waitMin = 2,
                            float waitMax = 5) {
    animal_.push_back(animal(at, false));
    PatrolBehavior& p = patrol(animal_.back(), points);
    p.delayAtPatrolPointMin = waitMin;
    p.delayAtPatrolPointMax = waitMax;
    return p;
  }
  // Valid only after patroller() has been called, since the vector is empty until then.
  Animal& walker() { return animal_.back(); }
  Vector3 position() { return walker().root.transform().position(); }

 private:
  std::vector<Animal> animal_;
};

// Gives the index of the closest point; on a tie the earlier one wins. With an empty list it
// returns 0, which is not a valid index, so callers pass at least one point.
std::size_t nearest(Vector3 at, const std::vector<Vector3>& points) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (Vector3::distance(at, points[i]) < Vector3::distance(at, points[best])) {
      best = i;
    }
  }
  return best;
}

TEST_F(PatrolTest, VisitsItsPointsInOrderAndStartsOverAtTheFirst) {
  flatGround();
  const std::vector<Vector3> points{{20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
  patroller({0, 0, 0}, points, 0.5f, 0.5f);

  std::vector<std::size_t> arrivals;
  bool resting = false;
  // Five arrivals at three points are enough to see the order wrap round to the first. The limit
  // of 3600 frames, one minute, ends the loop if the animal gets stuck.
  for (int frame = 0; frame < 60 * 60 && arrivals.size() < 5; ++frame) {
    stepFrames(1);
    const bool now = walker().own.isPlaying("rest");
    // Counts only the frame in which resting begins. A wait of 0.5 s shows the rest clip for about
    // 30 frames but is a single arrival.
    if (now && !resting) {
      arrivals.push_back(nearest(position(), points));
      EXPECT_LT(Vector3::distance(position(), points[arrivals.back()]), 5.0f);
    }
    resting = now;
  }
  EXPECT_EQ(arrivals, (std::vector<std::size_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(failures(), 0u);
}

struct WaitCase {
  float min;  // seconds
  float max;
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << "waits " << c.min << " to " << c.max << " s";
}

class WaitTest : public PatrolTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, WithOnePointTheAnimalWaitsThereAgainAndAgain) {
  const WaitCase& c = GetParam();
  flatGround();
  // Already within arrival distance: it arrives in its first frame, then every time it sets
  // off again toward the same point.
  patroller({0, 0, 0}, {{0, 0, 3}}, c.min, c.max);

  std::vector<int> moves;
  Vector3 last = position();
  for (int frame = 0; frame < 60 * 12 && moves.size() < 5; ++frame) {
    stepFrames(1);
    // An exact comparison works because a waiting animal does not move at all, so any difference
    // marks the step of a new arrival.
    if (position() != last) {
      moves.push_back(frame);
      last = position();
    }
  }
  ASSERT_EQ(moves.size(), 5u);
  for (std::size_t i = 1; i < moves.size(); ++i) {
    // A wait of w seconds, then one frame to set off and one to arrive again.
    const int frames = moves[i] - moves[i - 1];
    // A fixed wait of 1 s gives 61 to 62 frames between moves, a wait of 0 gives 1 to 2, and 0.5
    // to 1.5 s gives 31 to 92.
    EXPECT_GE(frames, static_cast<int>(c.min * 60) + 1) << "move " << i;
    EXPECT_LE(frames, static_cast<int>(c.max * 60) + 2) << "move " << i;
  }
  EXPECT_TRUE(walker().own.isPlaying("rest"));
  EXPECT_EQ(failures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         testing::Values(WaitCase{1, 1}, WaitCase{0, 0}, WaitCase{0.5f, 1.5f}));

struct HeightCase {
  float above;  // metres above the ground under the point
  bool reached;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.above << " m above the ground";
}

class HeightTest : public PatrolTest, public testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTest, APointMoreThanFiveMetresOffTheGroundIsNeverReached) {
  const HeightCase& c = GetParam();
  flatGround();
  // The distance to a point includes height. Standing right below it, the animal is still 4 m away
  // in one case, which is within 5, and 6 m in the other, which never is.
  patroller({0, 0, 0}, {{10, c.above, 0}});

  bool rested = false;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    stepFrames(1);
    rested = rested || walker().own.isPlaying("rest");
  }
  EXPECT_EQ(rested, c.reached) << c.above;
  EXPECT_LT(std::abs(position().x - 10), 5.0f) << c.above;  // it got there all the same
  EXPECT_EQ(position().y, 0.0f) << c.above;
}

INSTANTIATE_TEST_SUITE_P(Heights, HeightTest,
                         testing::Values(HeightCase{4, true}, HeightCase{6, false}));

TEST_F(PatrolTest, TheAnimalStandsOnTheGroundWhileWalkingAndWhileWaiting) {
  // Rises 1 m in 8 along +x, from 2 m up.
  test::makeTerrain(world, 33, {40, 5, 40},
                    [](int x, int) { return static_cast<float>(x) / 32.0f; }, {0, 2, -20});
  const auto ground = [](float x) { return 2.0f + x / 8.0f; };
  // The points lie on the slope itself, at 5.75 m for x = 30, so their height does not keep the
  // animal from arriving.
  patroller({2, 0, 0}, {{30, ground(30), 0}, {2, ground(2), 0}}, 1, 1);

  bool waited = false;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    stepFrames(1);
    waited = waited || walker().own.isPlaying("rest");
    // Much tighter than the tolerance for a chasing animal, which may lag a frame behind the
    // ground. A patrolling one has to match the height under it in the same frame.
    ASSERT_NEAR(position().y, ground(position().x), 1e-3f) << "frame " << frame;
  }
  EXPECT_TRUE(waited);
}

TEST_F(PatrolTest, EveryClipOfTheListsGetsItsTurn) {
  flatGround();
  // With no wait and the point already in range, the animal arrives again every frame or two. 200
  // frames therefore give about a hundred or more choices from each list.
  PatrolBehavior& p = patroller({0, 0, 0}, {{0, 0, 3}}, 0, 0);
  p.patrolWalkAnimationList = {walk, test::makeClip("trot")};
  p.patrolIdleAnimationList = {rest, test::makeClip("graze")};
  // The clips the fixture gives the animal do not include trot and graze, so its Animation needs
  // them too before the patrol can play them.
  walker().own.setClips({walk, test::makeClip("trot"), rest, test::makeClip("graze")});

  std::set<std::string> started;
  for (int frame = 0; frame < 200; ++frame) {
    stepFrames(1);
    for (const char* name : {"walk", "trot", "rest", "graze"}) {
      if (walker().own.isPlaying(name)) {
        started.insert(name);
      }
    }
  }
  EXPECT_EQ(started, (std::set<std::string>{"walk", "trot", "rest", "graze"}));
}

struct BrokenCase {
  const char* what;
  bool noPoints;
  bool noWalkClips;
  bool unsetIdleClip;
  bool staysPut;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.what;
}

class BrokenPatrolTest : public PatrolTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPatrolTest, MissingContentEndsTheCallWithALogLineInsteadOfACrash) {
  const BrokenCase& c = GetParam();
  flatGround();
  PatrolBehavior& p = patroller({0, 0, 0}, {{0, 0, 3}}, 0, 0);
  if (c.noPoints) {
    p.patrolPoints.clear();
  }
  if (c.noWalkClips) {
    p.patrolWalkAnimationList.clear();
  }
  if (c.unsetIdleClip) {
    // A list with one unset entry, unlike the emptied walking list above: there is something to
    // choose, but it holds no clip.
    p.patrolIdleAnimationList = {nullptr};
  }

  stepFrames(30);
  EXPECT_GT(linesStartingWith("MissingReference in PatrolBehavior").size(), 0u) << c.what;
  // The point is 3 m away and already in range, so a working patrol still moves the animal a
  // little. Only without points does it stay exactly at the origin.
  EXPECT_EQ(position() == Vector3{}, c.staysPut) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenPatrolTest,
                         testing::Values(BrokenCase{"no patrol points", true, false, false, true},
                                         // Walking or waiting goes on without the clip.
                                         BrokenCase{"no walking clips", false, true, false, false},
                                         BrokenCase{"an unset idle clip", false, false, true,
                                                    false}));

}  // namespace
