/*
 * Fires FireButton::checkHit at objects placed in front of the main camera and checks what each
 * hit causes. The fixture builds the camera, the player with its controller, a blood template and
 * sixteen markers; each test then adds a target and calls the hit test directly. Results are read
 * from the static scores, the kill counter, the markers, the log and the clips the headless audio
 * backend recorded. Effects that end later, such as blood or a dead animal, need the world stepped
 * forward before they can be checked.
 */
#include <gtest/gtest.h>

#include "combat/FireButton.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "platform/headless/NullAudioBackend.h"
#include "state/GameControllerState.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"
#include "wildlife/DeathAnimPlay.h"

using engine::Animation;
using engine::AnimationClip;
using engine::Ref;
using engine::SceneObject;
using engine::WrapMode;
using test::EngineFixture;

namespace {

// A main camera at the origin looking along +z, the combat controller beside it, and whatever
// the test puts in the aiming line. The controller is switched off: only its hit test runs.
class CheckHitTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The scores and flags such as fireClicked and enableHorse are static and outlive a test's
    // objects. Tests that expect absolute values, such as a score of 15, depend on this reset and
    // the one in TearDown.
    GameState::resetToProgramStart();
    camera = &spawn("MainCamera");
    camera->addComponent<engine::Camera>().isMain = true;

    SceneObject& player = spawn("Player");
    player.transform().setPosition({1, 0, 0});
    die = std::make_shared<const AnimationClip>("die", 1.0f, WrapMode::Once);
    playerAnimation = &player.addComponent<Animation>();
    playerAnimation->setClips({die});
    fire = &player.addComponent<FireButton>();
    fire->setEnabled(false);
    fire->die = die;
    // The names "shot" and "dying" are what sounds() returns, so a test can tell which of the two
    // clips played.
    fire->FireSound =
        std::make_shared<const engine::AudioClip>("shot", 100, 1, std::vector<float>(10));
    fire->dieSound =
        std::make_shared<const engine::AudioClip>("dying", 100, 1, std::vector<float>(10));
    // Templates wait under an inactive holder, as content keeps them; copies come out live.
    SceneObject& templates = spawn("Templates");
    templates.setActive(false);
    blood = &spawn("Blood", &templates);
    fire->bloodEfect = blood;
    for (int i = 1; i <= 16; ++i) {
      SceneObject& marker = spawn("Marker" + std::to_string(i));
      marker.setActive(false);
      markers.push_back(&marker);
    }
    // Lists the controller's marker fields in order, so that Stag1Empty holds markers[0] and
    // Stag16Empty holds markers[15]. The kill table relies on this when it looks up marker - 1.
    Ref<SceneObject>* fields[] = {
        &fire->Stag1Empty,  &fire->Stag2Empty,  &fire->Stag3Empty,  &fire->Stag4Empty,
        &fire->Stag5Empty,  &fire->Stag6Empty,  &fire->Stag7Empty,  &fire->Stag8Empty,
        &fire->Stag9Empty,  &fire->Stag10Empty, &fire->Stag11Empty, &fire->Stag12Empty,
        &fire->Stag13Empty, &fire->Stag14Empty, &fire->Stag15Empty, &fire->Stag16Empty};
    for (int i = 0; i < 16; ++i) {
      *fields[i] = markers[static_cast<std::size_t>(i)];
    }
    fire->startFireSound = true;
    stepFrames(1);
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  // An animal with the tag in the aiming line, 10 m ahead.
  SceneObject& animal(const std::string& tag) {
    SceneObject& a = spawn("Animal");
    a.setTag(tag);
    a.transform().setPosition({0, 0, 10});
    auto& capsule = a.addComponent<engine::CapsuleCollider>();
    capsule.radius = 1;
    capsule.height = 4;
    // Off centre on all three axes, so the kill test can see that a hit zeroes only y and leaves x
    // and z alone. With radius 1 the capsule still reaches across the aiming line.
    capsule.center = {-0.5f, 0.5f, 0.25f};
    deathClip = std::make_shared<const AnimationClip>("dead", 2.0f, WrapMode::ClampForever);
    a.addComponent<Animation>().setClips({deathClip});
    a.addComponent<DeathAnimPlay>().deathAnim = deathClip;
    return a;
  }
  // Returns the names of the clips played since the test began, oldest first. The list is not
  // cleared between shots, so callers compare its size before and after, or look at the last
  // entry.
  std::vector<std::string> sounds() {
    auto& backend =
        static_cast<engine::NullAudioBackend&>(engine::AudioSystem::of(world).backend());
    std::vector<std::string> names;
    for (const auto& p : backend.plays()) {
      names.push_back(p.clip);
    }
    return names;
  }
  std::size_t markersUp() {
    return static_cast<std::size_t>(std::count_if(markers.begin(), markers.end(),
                                                  [](SceneObject* m) { return m->activeSelf(); }));
  }

  SceneObject* camera = nullptr;
  FireButton* fire = nullptr;
  Animation* playerAnimation = nullptr;
  SceneObject* blood = nullptr;
  std::vector<SceneObject*> markers;
  std::shared_ptr<const AnimationClip> die;
  std::shared_ptr<const AnimationClip> deathClip;
};

// All sixteen cases run in one world, so the counter and the raised markers build up while scores
// and sounds are compared as differences. Dear2 is the one silent kill, and stage points begin
// with Dear8: it adds 10 to both scores, whereas a Stag adds 15 to one and 10 to the other.
TEST_F(CheckHitTest, EveryKillTagCountsScoresMarksAndRemovesItsAnimal) {
  const struct {
    const char* tag;
    int marker;  // 1 .. 16
    int points;
    int stagePoints;
    bool deathSound;
  } kCases[] = {
      {"Dear1", 1, 10, 0, true},   {"Dear2", 2, 10, 0, false},  {"Dear3", 3, 10, 0, true},
      {"Dear4", 4, 10, 0, true},   {"Dear5", 5, 10, 0, true},   {"Dear6", 6, 10, 0, true},
      {"Dear7", 7, 10, 0, true},   {"Dear8", 8, 10, 10, true},  {"Stag1", 9, 15, 10, true},
      {"Stag2", 10, 15, 10, true}, {"Stag3", 11, 15, 10, true}, {"Stag4", 12, 15, 10, true},
      {"Stag5", 13, 15, 10, true}, {"Stag6", 14, 15, 10, true}, {"Stag7", 15, 15, 10, true},
      {"Stag8", 16, 15, 10, true},
  };
  int kills = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tag);
    const std::int32_t scoreBefore = FireButton::score;
    const std::int32_t stageBefore = GameControllerState::score;
    const std::size_t soundsBefore = sounds().size();
    // A Ref can still be tested after its object is destroyed, when it reads as false; a plain
    // reference would dangle at the last check.
    Ref<SceneObject> target(animal(c.tag));
    fire->startFireSound = false;  // only the death sound, if any
    fire->checkHit();
    ++kills;

    EXPECT_EQ(fire->counter, kills);
    EXPECT_EQ(FireButton::score - scoreBefore, c.points);
    EXPECT_EQ(GameControllerState::score - stageBefore, c.stagePoints);
    EXPECT_TRUE(markers[static_cast<std::size_t>(c.marker - 1)]->activeSelf());
    // Together with the check above, this shows that the hit raised its own marker and no other,
    // and that earlier markers stay up.
    EXPECT_EQ(markersUp(), static_cast<std::size_t>(kills));
    const std::vector<std::string> now = sounds();
    EXPECT_EQ(now.size() - soundsBefore, c.deathSound ? 1u : 0u);
    if (c.deathSound) {
      EXPECT_EQ(now.back(), "dying");
    }
    const auto& capsule = *target->getComponent<engine::CapsuleCollider>();
    EXPECT_EQ(capsule.height, 0.0f);
    EXPECT_EQ(capsule.radius, 0.0f);
    EXPECT_EQ(capsule.center, (engine::Vector3{-0.5f, 0.0f, 0.25f}));

    stepFrames(1);
    EXPECT_TRUE(target->getComponent<Animation>()->isPlaying("dead"));
    // The two steps bracket the removal at 4 s: the animal is still there after 3.9 s and gone
    // after 4.1 s. Its removal also clears the aiming line for the next case.
    stepSeconds(3.9);
    EXPECT_TRUE(target);
    stepSeconds(0.2);
    EXPECT_FALSE(target) << "removed 4 s after the hit";
  }
}

TEST_F(CheckHitTest, BloodSpillsAtTheHitPointForThreeSeconds) {
  animal("Dear4");
  fire->checkHit();
  Ref<SceneObject> spilled = world.find("Blood");
  ASSERT_TRUE(spilled);
  // The template was never moved, so standing at the hit point shows that this is the spilled
  // copy, although both are named Blood.
  EXPECT_EQ(spilled->transform().position(), fire->hit.point);
  // The capsule's middle lies at z = 10 + 0.25.
  EXPECT_LT(fire->hit.point.z, 10.25f);  // on the capsule's near side
  stepSeconds(2.9);
  EXPECT_TRUE(spilled);
  stepSeconds(0.2);
  EXPECT_FALSE(spilled);
}

TEST_F(CheckHitTest, ACollapsedAnimalIsNotHitAgain) {
  animal("Stag3");
  fire->checkHit();
  // No time passes between the two calls, so the animal still exists. Its capsule has shrunk to
  // zero radius and height, which leaves the ray nothing to meet.
  fire->checkHit();
  EXPECT_EQ(fire->counter, 1);
  EXPECT_EQ(FireButton::score, 15);
}

TEST_F(CheckHitTest, TheEnemyGroupPlaysTheControllersOwnClipAndScoresNothing) {
  for (const char* tag : {"Enemy", "cc", "FirstFloorEnemy", "SecondFloorEnemy"}) {
    SCOPED_TRACE(tag);
    SceneObject& enemy = animal(tag);
    // Cleared for each tag, so that the count of one below belongs to this hit alone.
    world.log().clear();
    fire->checkHit();
    EXPECT_EQ(world.log().count("Enemy hitted"), 1u);
    stepFrames(1);
    EXPECT_TRUE(playerAnimation->isPlaying("die"));
    EXPECT_EQ(fire->counter, 0);
    EXPECT_EQ(FireButton::score, 0);
    EXPECT_EQ(markersUp(), 0u);
    EXPECT_EQ(enemy.getComponent<engine::CapsuleCollider>()->radius, 1.0f);  // untouched
    // A hit leaves this group standing with its collider intact, so it must go at once or it would
    // block the line for the next tag.
    world.destroyNow(enemy);
  }
}

TEST_F(CheckHitTest, MissesAndOtherTagsOnlySoundAndMarkTheClick) {
  for (bool somethingThere : {false, true}) {
    SCOPED_TRACE(somethingThere ? "a rock" : "nothing");
    if (somethingThere) {
      SceneObject& rock = spawn("Rock");
      rock.transform().setPosition({0, 0, 5});
      rock.addComponent<engine::BoxCollider>();
    }
    FireButton::fireClicked = false;
    // Set again on each pass because no time goes by between them, and a shot sound still resting
    // from the first pass would keep the second silent.
    fire->startFireSound = true;
    fire->checkHit();
    EXPECT_TRUE(FireButton::fireClicked);
    EXPECT_EQ(sounds().back(), "shot");
    EXPECT_EQ(fire->counter, 0);
    EXPECT_EQ(markersUp(), 0u);
  }
}

TEST_F(CheckHitTest, TheShotSoundRestsForTwoAndAHalfSeconds) {
  // Fire held: a hit test every 2 s gives sound, silence, sound.
  std::vector<bool> heard;
  // The calls fall at 0, 2 and 4 s. The first sound rests until 2.5 s, so the second call is
  // silent and the third is heard. The silent call must not restart the rest, or it would last
  // until 4.5 s.
  for (int i = 0; i < 3; ++i) {
    const std::size_t before = sounds().size();
    fire->checkHit();
    heard.push_back(sounds().size() > before);
    stepSeconds(2);
  }
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(CheckHitTest, OnHorsebackTheRayLeavesHigherAndTheShotIsMarked) {
  // A thin target that only the higher horseback aim meets.
  const engine::Ray onFoot = engine::Camera::main(world)->viewportPointToRay({0.4666f, 0.5f, 0});
  const engine::Ray riding =
      engine::Camera::main(world)->viewportPointToRay({0.46666f, 0.55222f, 0});
  SceneObject& a = animal("Dear1");
  a.transform().setPosition(riding.origin + riding.direction * 10.0f);
  auto& capsule = *a.getComponent<engine::CapsuleCollider>();
  capsule.radius = 0.05f;
  capsule.height = 0.1f;
  capsule.center = {};
  // Guards the setup: 10 m out the two aims must be more than 0.2 apart, four times the target's
  // radius, or the shot on foot could hit as well.
  ASSERT_GT(
      engine::Vector3::distance(onFoot.origin + onFoot.direction * 10.0f, a.transform().position()),
      0.2f);

  fire->checkHit();
  EXPECT_EQ(fire->counter, 0);
  EXPECT_FALSE(fire->isFired);

  // The shot on foot missed, so the same animal is still in place and only this flag differs
  // between the two calls.
  FireButton::enableHorse = true;
  fire->checkHit();
  EXPECT_EQ(fire->counter, 1);
  EXPECT_TRUE(fire->isFired);
  EXPECT_TRUE(world.log().contains("Fire"));
}

}  // namespace
