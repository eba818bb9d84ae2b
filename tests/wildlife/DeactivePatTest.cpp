/*
 * Checks when a watched animal changes from patrol to combat, and that a kill ends both. The
 * fixture connects a DeactivePat to the animal's patrol, its combat and a kill marker. Tests then
 * move the archer or activate the marker, step the world, and read which of the two behaviours is
 * enabled. The step in between matters, because the watcher reacts during a frame and not at the
 * moment of the change.
 */
#include "wildlife/DeactivePat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/wildlife/AnimalWorld.h"

using test::Animal;
using test::AnimalWorld;

namespace {

class DeactivePatTest : public AnimalWorld {
 protected:
  // An animal at the origin patrolling away from the archer, its combat off, with its kill
  // marker (inactive until the kill).
  void SetUp() override {
    // The base set-up resets the static game state and seeds the world's random numbers, so it
    // comes before any object is built.
    AnimalWorld::SetUp();
    flatGround();
    player = &archer({0, 0, 40});
    animal_.push_back(watchedAnimal({0, 0, 0}));
    marker = &spawn("Stag9Empty");
    marker->setActive(false);
    walking = &patrol(stag(), {{0, 0, -30}});
    DeactivePat& watcher = *stag().watcher;
    watcher.patr = walking;
    watcher.enemy = stag().root;
    watcher.AI = stag().ai;
    watcher.NodeStag1Empt = *marker;
  }
  Animal& stag() { return animal_.back(); }
  void archerAt(float z) { player->transform().setPosition({0, 0, z}); }
  bool patrolling() { return walking->enabled(); }
  bool fighting() { return stag().ai.enabled(); }

  engine::SceneObject* player = nullptr;
  engine::SceneObject* marker = nullptr;
  PatrolBehavior* walking = nullptr;

 private:
  // Animal holds references, so it can't be default-constructed or reassigned. A vector can start
  // empty and take the animal once SetUp has a world to build it in.
  std::vector<Animal> animal_;
};

struct WakeCase {
  float distance;  // metres from the animal to the archer
  bool killed;
  bool patrols;
  bool fights;
};
void PrintTo(const WakeCase& c, std::ostream* os) {
  *os << c.distance << " m" << (c.killed ? ", killed" : "");
}

class WakeTest : public DeactivePatTest, public testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, TheArcherWithinActivationDistanceWakesTheAnimalUnlessItWasKilled) {
  const WakeCase& c = GetParam();
  archerAt(c.distance);
  marker->setActive(c.killed);
  stepFrames(1);
  EXPECT_EQ(patrolling(), c.patrols) << c.distance;
  EXPECT_EQ(fighting(), c.fights) << c.distance;
}

// The limit includes 10 m itself: 10 wakes the animal and 10.5 leaves it on patrol. With the
// marker active neither behaviour runs, whether the archer is at 5 m or at 50 m.
INSTANTIATE_TEST_SUITE_P(Distances, WakeTest,
                         testing::Values(WakeCase{5, false, false, true},
                                         WakeCase{10, false, false, true},
                                         WakeCase{10.5f, false, true, false},
                                         WakeCase{5, true, false, false},
                                         WakeCase{50, true, false, false}));

TEST_F(DeactivePatTest, OnceAwakeTheAnimalStaysInCombatEvenIfSomethingElseSwitchesItBack) {
  archerAt(8);
  stepFrames(1);
  walking->setEnabled(true);
  stag().ai.setEnabled(false);
  stepFrames(1);
  EXPECT_FALSE(patrolling());
  EXPECT_TRUE(fighting());

  // Nothing sends it back to its patrol when the archer walks away.
  archerAt(40);
  stepSeconds(1);
  EXPECT_FALSE(patrolling());
  EXPECT_TRUE(fighting());
}

struct KillCase {
  const char* what;
  float archer;  // metres from the animal
  bool fighting;
};
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.what;
}

class KillTest : public DeactivePatTest, public testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, AKilledAnimalStopsAtOncePlaysItsWholeDeathAndIsRemovedCleanly) {
  const KillCase& c = GetParam();
  auto& death = stag().root.addComponent<DeathAnimPlay>();
  death.deathAnim = die;
  archerAt(c.archer);
  // From 8 m the animal runs about 3 m at 5 m/s to get in reach (0.6 s) and pauses 2 s, so it is
  // striking before the 3 s are over.
  stepSeconds(3);  // awake, past its first-contact pause and striking; or still patrolling
  ASSERT_EQ(fighting(), c.fighting) << c.what;
  ASSERT_EQ(GamePlayState::playerHealth < 1000.0f, c.fighting) << c.what;

  // What the shot that kills it does.
  marker->setActive(true);
  death.PlayDiedAnimation();
  // The removal is due 4 s from here. The steps below add up to just over 5 s, so the death clip
  // is checked at about 1 s and the removal after it is due.
  world.destroy(stag().root, 4);
  const float health = GamePlayState::playerHealth;
  stepFrames(1);
  EXPECT_FALSE(fighting()) << c.what;
  EXPECT_FALSE(patrolling()) << c.what;
  EXPECT_EQ(GamePlayState::playerHealth, health) << c.what;

  stepSeconds(1);
  EXPECT_TRUE(stag().own.isPlaying("die")) << c.what;  // not cut short by a last stride or blow
  stepSeconds(4);
  EXPECT_EQ(GamePlayState::playerHealth, health) << c.what;
  EXPECT_FALSE(world.find("Stag")) << c.what;
  EXPECT_EQ(failures(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTest,
                         testing::Values(KillCase{"in combat", 8, true},
                                         KillCase{"from afar, patrolling", 40, false}));

}  // namespace
