#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "platform/headless/NullAudioBackend.h"
#include "state/GamePlayState.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"
#include "support/TerrainMaker.h"
#include "wildlife/DeactivePat.h"
#include "wildlife/DeathAnimPlay.h"
#include "wildlife/MarineTroopHitDownToRun.h"
#include "wildlife/PatrolBehavior.h"

namespace test {

using Clip = std::shared_ptr<const engine::AnimationClip>;

inline Clip makeClip(const std::string& name, float length = 1.0f,
                     engine::WrapMode wrap = engine::WrapMode::Loop) {
  return std::make_shared<const engine::AnimationClip>(name, length, wrap);
}

// The parts of one animal that the tests look at.
struct Animal {
  engine::SceneObject& root;
  engine::Rigidbody& body;
  engine::Animation& own;    // patrol, attack and death clips
  engine::Animation& model;  // the combat's run, attack and idle clips
  MarineTroopHitDownToRun& ai;
  DeactivePat* watcher;  // only on watched animals
};

// A small hunting ground: terrain, the archer and animals built as a level scene holds them.
class AnimalWorld : public test::EngineFixture {
 protected:
  void SetUp() override {
    GameState::resetToProgramStart();
    world.random().setSeed(7);
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  // Level ground over 200 x 200 m around the origin, at height y.
  void flatGround(float y = 0) {
    test::makeTerrain(world, 9, {200, 1, 200}, [](int, int) { return 0.0f; }, {-100, y, -100});
  }

  // The object tagged "Player"; solid archers stop the strike ray.
  engine::SceneObject& archer(engine::Vector3 at, bool solid = true) {
    engine::SceneObject& o = spawn("ArcherPlayer");
    o.setTag("Player");
    o.transform().setPosition(at);
    if (solid) {
      o.addComponent<engine::BoxCollider>().size = {1, 2, 1};
    }
    return o;
  }

  // An animal facing +z with its combat switched on (as after its activation) or off (as a
  // scene holds it). Extra clips join the model's.
  Animal animal(engine::Vector3 at, bool combatOn = true, std::vector<Clip> extraModelClips = {}) {
    return build(at, combatOn, std::move(extraModelClips), false);
  }
  // An animal as a level holds it: combat off, and a DeactivePat on its object ahead of the
  // combat, so that the frame after a kill switches the combat off before it can strike.
  Animal watchedAnimal(engine::Vector3 at) { return build(at, false, {}, true); }

  engine::Transform& point(engine::Vector3 at) {
    engine::SceneObject& o = spawn("PatrolPoint");
    o.transform().setPosition(at);
    return o.transform();
  }

  // Patrol on the animal's own object, walking from point to point.
  PatrolBehavior& patrol(Animal& a, const std::vector<engine::Vector3>& points) {
    auto& p = a.root.addComponent<PatrolBehavior>();
    for (const engine::Vector3& at : points) {
      p.patrolPoints.emplace_back(point(at));
    }
    p.patrolWalkAnimationList = {walk};
    p.patrolIdleAnimationList = {rest};
    return p;
  }

  const engine::NullAudioBackend& sounds() {
    return dynamic_cast<engine::NullAudioBackend&>(engine::AudioSystem::of(world).backend());
  }
  std::size_t failures() {
    return linesStartingWith("MissingReference").size() + linesStartingWith("Exception").size();
  }

  const Clip run = makeClip("run");
  const Clip attackClip = makeClip("attack");
  const Clip idle = makeClip("idle");
  const Clip walk = makeClip("walk");
  const Clip rest = makeClip("rest");
  const Clip die = makeClip("die", 1.5f);
  // Half a second of silence at 8 kHz.
  const std::shared_ptr<const engine::AudioClip> roar =
      std::make_shared<const engine::AudioClip>("roar", 8000, 1, std::vector<float>(4000, 0.0f));

 private:
  Animal build(engine::Vector3 at, bool combatOn, std::vector<Clip> extraModelClips, bool watched) {
    engine::SceneObject& root = spawn("Stag");
    root.setTag("Stag1");
    root.transform().setPosition(at);
    auto& body = root.addComponent<engine::Rigidbody>();
    // The patrol and the combat put the animal on the ground themselves.
    body.useGravity = false;
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.center = {0, 1.25f, 0};  // above the feet, so the strike ray leaves from outside it
    root.addComponent<engine::AudioSource>();
    auto& own = root.addComponent<engine::Animation>();
    own.setClips({walk, rest, attackClip, die});
    DeactivePat* watcher = watched ? &root.addComponent<DeactivePat>() : nullptr;
    engine::SceneObject& modelObject = spawn("Model", &root);
    auto& model = modelObject.addComponent<engine::Animation>();
    extraModelClips.insert(extraModelClips.begin(), {run, attackClip, idle});
    model.setClips(extraModelClips);

    auto& ai = root.addComponent<MarineTroopHitDownToRun>();
    ai.setEnabled(combatOn);
    ai.healthDecrease = 1;
    ai.moveAnim = run;
    ai.attackAnim = attackClip;
    ai.idleAnim = idle;
    ai.zombieAttack1 = roar;
    ai.model = modelObject.transform();
    ai.zombieForDist = root.transform();
    return {root, body, own, model, ai, watcher};
  }
};

}  // namespace test
