/*
 * Checks the combat of an animal: the chase over the ground, the pause at first contact, the
 * damage done in each frame, the attack sound and the strike ray. Tests place an archer and one or
 * more animals, step the world, and read the archer's health, the bodies and the clips. Health and
 * several combat flags are static and so shared by all animals in a test; the fixture resets the
 * game state before and after each test. Many expected values depend on timing: animals run at 5
 * m/s, reach is 5 m, and the pause lasts 2 s.
 */
#include "wildlife/MarineTroopHitDownToRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/wildlife/AnimalWorld.h"

using engine::RigidbodyConstraints;
using engine::Vector3;
using test::Animal;
using test::AnimalWorld;

namespace {

using Troop = MarineTroopHitDownToRun;

float health() {
  return GamePlayState::playerHealth;
}

// Seconds for every animal in reach to have taken its first-contact pause, one after another.
constexpr double kPausesOfTwo = 4.5;

struct DamageCase {
  int animals;
  float healthDecrease;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.animals << " animals taking " << c.healthDecrease;
}

class DamageTest : public AnimalWorld, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, EveryAnimalInReachTakesItsHealthDecreaseInEveryFrame) {
  const DamageCase& c = GetParam();
  flatGround();
  archer({0, 0, 0});
  for (int i = 0; i < c.animals; ++i) {
    // The two animals stand on opposite sides of the archer, 3 m away and so within reach from the
    // start. No chase has to be allowed for.
    animal({i == 0 ? 3.0f : -3.0f, 0, 0}).ai.healthDecrease = c.healthDecrease;
  }
  // The pauses run one after another, so two animals need about 4 s before both strike. Measuring
  // earlier would count frames in which one of them did nothing.
  stepSeconds(kPausesOfTwo);
  const float before = health();
  // Two animals at 0.25 take 60 x 2 x 0.25 = 30. Two at 20 take 2400, more than the 1000 the
  // archer starts with, so that case needs health to go below 0.
  stepSeconds(1);
  // One second at 60 frames per second; nothing stops the health at 0.
  EXPECT_FLOAT_EQ(before - health(), 60.0f * static_cast<float>(c.animals) * c.healthDecrease);
  EXPECT_TRUE(Troop::isAttacked);
  EXPECT_TRUE(Troop::isEnemyAttack);
  EXPECT_TRUE(Troop::isAttck);
}

INSTANTIATE_TEST_SUITE_P(Animals, DamageTest,
                         testing::Values(DamageCase{1, 2.5f}, DamageCase{2, 0.25f},
                                         DamageCase{2, 20.0f}));

TEST_F(AnimalWorld, WhileTheGameIsPausedAnimalsStillChaseButDoNoDamage) {
  flatGround();
  engine::SceneObject& player = archer({0, 0, 0});
  Animal a = animal({0, 0, -12});
  GamePlayState::isPause = true;

  // The 12 m gap needs about 1.4 s of running to come within reach, which leaves time for the
  // first-contact pause to run out while the game is paused.
  stepSeconds(5);
  EXPECT_LE(Vector3::distance(a.root.transform().position(), player.transform().position()),
            a.ai.attackDist);
  EXPECT_EQ(health(), 1000.0f);
  EXPECT_FALSE(Troop::isAttacked);
  EXPECT_EQ(a.model["attack"].layer(), -1);

  GamePlayState::isPause = false;
  stepFrames(1);
  // A single frame costs exactly one healthDecrease of 1, so the animal strikes at once when the
  // game resumes and takes no new first-contact pause.
  EXPECT_EQ(health(), 999.0f);
}

struct ReachCase {
  const char* what;
  bool otherAnimalPausing;
  bool strikes;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.what;
}

class ExactReachTest : public AnimalWorld, public testing::WithParamInterface<ReachCase> {};

TEST_P(ExactReachTest, AtExactlyAttackDistTheAnimalRunsAndAttacksInOneFrame) {
  const ReachCase& c = GetParam();
  flatGround();
  archer({0, 0, 5});
  Animal a = animal({0, 0, 0});
  // The flag is static and shared by the animals, so setting it by hand stands for another animal
  // that is pausing at this moment.
  Troop::isEnemyHitDown = c.otherAnimalPausing;

  stepFrames(1);
  EXPECT_TRUE(a.model.isPlaying("run")) << c.what;
  EXPECT_EQ(health() < 1000.0f, c.strikes) << c.what;
  // True while this animal takes its own pause, which it does only if no other pause was running
  // when it came into reach.
  EXPECT_EQ(a.ai.isEnemyReloadComplete, !c.strikes) << c.what;
  // True in both cases: set above in one, and by this animal's own pause in the other.
  EXPECT_TRUE(Troop::isEnemyHitDown) << c.what;
  EXPECT_TRUE(a.body.isFrozen(RigidbodyConstraints::FreezeAll)) << c.what;

  // The running move takes effect despite the frozen body, unless the attack step's standing
  // move came after it in the frame.
  stepFrames(1);
  // One frame of running at 5 m/s is 5/60, about 0.083 m. It is read a frame later because the
  // body moves with the velocity the first frame left.
  EXPECT_NEAR(a.root.transform().position().z, c.strikes ? 0.0f : 5.0f / 60.0f, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactReachTest,
                         testing::Values(ReachCase{"first contact pauses", false, false},
                                         ReachCase{"another animal's pause runs: strikes", true,
                                                   true}));

TEST_F(AnimalWorld, TheFirstAnimalPausesTwoSecondsWhileAnAnimalAlreadyInReachStrikes) {
  flatGround();
  archer({0, 0, 0});
  Animal first = animal({3, 0, 0});
  // The decreases of 100 and 1 show who has struck. The second animal needs about 0.6 s to come
  // within reach, which leaves it fewer than 80 striking frames in 1.9 s, so a loss of 100 or more
  // would mean the first one struck too.
  first.ai.healthDecrease = 100;
  Animal second = animal({0, 0, -8});  // reaches the archer while the first one pauses
  second.ai.healthDecrease = 1;

  stepSeconds(1.9);
  const float lost = 1000.0f - health();
  EXPECT_GT(lost, 0.0f);    // the second one strikes without a pause of its own...
  EXPECT_LT(lost, 100.0f);  // ...while the first has not struck once
  EXPECT_FALSE(first.model.isPlaying("attack"));
  EXPECT_TRUE(first.body.isFrozen(RigidbodyConstraints::FreezeAll));
  EXPECT_FALSE(second.ai.isEnemyReloadComplete);

  // The first one's pause is over: it strikes, and the second takes its own pause now.
  stepSeconds(1);
  float before = health();
  stepFrames(1);
  // Exactly 100 in one frame: the first animal strikes and the second, now pausing, adds nothing.
  EXPECT_FLOAT_EQ(before - health(), 100.0f);
  EXPECT_TRUE(second.ai.isEnemyReloadComplete);

  stepSeconds(2);
  before = health();
  stepFrames(1);
  // Both pauses are over, so one frame costs 100 + 1.
  EXPECT_FLOAT_EQ(before - health(), 101.0f);
}

TEST_F(AnimalWorld, TheAttackSoundPlaysTwiceAtOnceThenRestsTwoSeconds) {
  flatGround();
  archer({0, 0, 0});
  Animal a = animal({3, 0, 0});
  // Stops in the very frame of the first damage, so the sounds counted below are those of the
  // first strike. The 5 s limit ends the loop if no strike comes.
  while (health() == 1000.0f && world.time().time() < 5) {
    stepFrames(1);
  }
  ASSERT_LT(health(), 1000.0f);

  // Held by reference, so the later size checks also see sounds played after this point.
  const auto& plays = sounds().plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "roar");
  EXPECT_FALSE(plays[0].oneShot);  // from the "One shot audio" object, at volume 1
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
  EXPECT_EQ(plays[0].position, a.root.transform().position());
  EXPECT_EQ(plays[1].clip, "roar");
  EXPECT_TRUE(plays[1].oneShot);  // from the animal's own source, at volume scale 2
  EXPECT_FLOAT_EQ(plays[1].volume, 2.0f);
  engine::Ref<engine::SceneObject> echo = world.find("One shot audio");
  ASSERT_TRUE(echo);
  EXPECT_FLOAT_EQ(echo->getComponent<engine::AudioSource>()->minDistance(), 20.0f);

  stepSeconds(1.9);
  EXPECT_EQ(plays.size(), 2u);
  EXPECT_FALSE(world.find("One shot audio"));  // removed once its half-second sound is over
  EXPECT_EQ(world.log().count("invoke called"), 0u);

  // Together with the 1.9 s above this passes the 2 s rest, and the next pair of sounds brings the
  // count to 4.
  stepSeconds(0.2);
  EXPECT_EQ(plays.size(), 4u);
  EXPECT_EQ(world.log().count("invoke called"), 1u);
}

TEST_F(AnimalWorld, BeyondTheActivationRadiusAnAnimalInReachShowsItsAttackButDoesNoDamage) {
  flatGround();
  archer({0, 0, 0});
  Animal a = animal({3, 0, 0});
  // Activation is measured from zombieForDist and reach from the animal itself. Moving the first
  // 90 m away gives an animal that is in reach but not activated.
  a.ai.zombieForDist = point({90, 0, 0});

  stepSeconds(3);
  EXPECT_EQ(health(), 1000.0f);
  EXPECT_TRUE(a.model.isPlaying("attack"));
  EXPECT_TRUE(a.body.isFrozen(RigidbodyConstraints::FreezeAll));
  // The first-contact pause belongs to the activated part of the combat, so the shared flag stays
  // clear here.
  EXPECT_FALSE(Troop::isEnemyHitDown);
}

TEST_F(AnimalWorld, ADormantAnimalStillRunsAtTheArcherOverTheGround) {
  // Rises 1 m in 8 along +x, from 3 m up: the ground is not at height 0.
  test::makeTerrain(world, 33, {40, 5, 40},
                    [](int x, int) { return static_cast<float>(x) / 32.0f; }, {0, 3, -20});
  archer({35, 0, 0});
  // Starts at height 0, while the ground at x = 5 is at 3 + 5/8 = 3.625 m. The height check below
  // passes only if the animal is lifted onto the terrain.
  Animal a = animal({5, 0, 0});
  a.root.transform().setEulerAngles({0, 90, 0});  // facing the archer
  a.ai.zombieForDist = point({-90, 0, 0});

  stepSeconds(1);
  const Vector3 p = a.root.transform().position();
  EXPECT_NEAR(p.x, 10.0f, 0.2f);
  EXPECT_NEAR(p.y, 3.0f + p.x / 8.0f, 0.15f);  // a frame behind the ground under it
  EXPECT_TRUE(a.body.isFrozen(RigidbodyConstraints::FreezeAll));
}

struct SlopeCase {
  const char* what;
  float fromX;
  float towardX;
  float yaw;  // degrees: facing the archer
};
void PrintTo(const SlopeCase& c, std::ostream* os) {
  *os << c.what;
}

class ChaseOnASlopeTest : public AnimalWorld, public testing::WithParamInterface<SlopeCase> {};

TEST_P(ChaseOnASlopeTest, AChasingAnimalKeepsToTheGround) {
  const SlopeCase& c = GetParam();
  // Rises 1 m in 8 along +x, from 3 m up.
  test::makeTerrain(world, 33, {40, 5, 40},
                    [](int x, int) { return static_cast<float>(x) / 32.0f; }, {0, 3, -20});
  const auto ground = [](float x) { return 3.0f + x / 8.0f; };
  archer({c.towardX, ground(c.towardX), 0});
  Animal a = animal({c.fromX, ground(c.fromX), 0});
  a.root.transform().setEulerAngles({0, c.yaw, 0});

  for (int frame = 0; frame < 60; ++frame) {
    stepFrames(1);
    // A frame behind the ground under it, never the height where the chase began.
    const Vector3 p = a.root.transform().position();
    // One frame of running changes the ground height by 5/60/8, about 0.01 m, so 0.05 leaves room
    // for the lag. An animal that kept its starting height would be 0.6 m off by the end.
    ASSERT_NEAR(p.y, ground(p.x), 0.05f) << c.what << " at frame " << frame;
  }
  EXPECT_TRUE(a.ai.isZombieRun);
  EXPECT_NEAR(a.root.transform().position().x, c.fromX + (c.towardX > c.fromX ? 5.0f : -5.0f),
              0.2f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, ChaseOnASlopeTest,
                         testing::Values(SlopeCase{"uphill", 5, 35, 90},
                                         SlopeCase{"downhill", 35, 5, -90}));

class HitClipTest : public AnimalWorld, public testing::WithParamInterface<const char*> {};

TEST_P(HitClipTest, AHitClipOnTheModelHoldsTheChase) {
  const std::string playing = GetParam();
  flatGround();
  archer({0, 0, 20});
  Animal a =
      animal({0, 0, 0}, true,
             {test::makeClip("hit1"), test::makeClip("fallBack"), test::makeClip("fallToFace")});
  // Gravity and the full freeze are set by hand so that their removal can be seen. Gravity is
  // switched off in every case, but the freeze is lifted only when the animal chases.
  a.body.useGravity = true;
  a.body.setConstraints(RigidbodyConstraints::FreezeAll);
  if (!playing.empty()) {
    a.model[playing].setLayer(1);  // out of reach of the run clip's play
    a.model.play(playing);
  }

  stepFrames(2);
  const bool chases = playing.empty();
  EXPECT_FALSE(a.body.useGravity) << playing;
  EXPECT_EQ(a.body.constraints() == RigidbodyConstraints::None, chases) << playing;
  EXPECT_EQ(a.ai.isZombieRun, chases) << playing;
}

INSTANTIATE_TEST_SUITE_P(Clips, HitClipTest, testing::Values("", "hit1", "fallBack", "fallToFace"));

struct StrikeCase {
  const char* what;
  bool solidArcher;
  bool strikeLands;
};
void PrintTo(const StrikeCase& c, std::ostream* os) {
  *os << c.what;
}

class StrikeRollTest : public AnimalWorld, public testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeRollTest, AStrikeLandsOnlyWhenTheRayFromTheAnimalMeetsSomething) {
  const StrikeCase& c = GetParam();
  flatGround();
  engine::SceneObject& player = archer({0, 0.5f, 0}, c.solidArcher);
  animal({3, 0, 0});
  stepSeconds(2.1);  // past the first-contact pause

  bool landed = false;
  for (int frame = 0; frame < 120; ++frame) {
    stepFrames(1);
    // Collects the flag over two seconds of frames, so a strike that shows in just one of them
    // still counts.
    landed = landed || Troop::isZombieHitPlayer;
  }
  EXPECT_EQ(landed, c.strikeLands) << c.what;

  // Running after the archer again clears the strike.
  player.transform().setPosition({0, 0.5f, 30});
  stepFrames(1);
  EXPECT_FALSE(Troop::isZombieHitPlayer) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Archers, StrikeRollTest,
                         testing::Values(StrikeCase{"solid archer", true, true},
                                         StrikeCase{"nothing in the way", false, false}));

TEST_F(AnimalWorld, AnUnsetClipEndsTheCallWithALogLineInsteadOfACrash) {
  flatGround();
  archer({0, 0, 20});
  Animal a = animal({0, 0, 0});
  // Cleared after the animal is built, so only the run clip is unset. The log line has to name
  // this field for the gap in the content to be found.
  a.ai.moveAnim = nullptr;

  stepFrames(3);
  const std::vector<std::string> lines = linesStartingWith("MissingReference in MarineTroop");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("moveAnim"), std::string::npos) << lines.front();
  EXPECT_EQ(health(), 1000.0f);
}

}  // namespace
