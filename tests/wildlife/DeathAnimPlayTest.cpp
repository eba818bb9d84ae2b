/*
 * Checks that the death clip takes over an animal's animation, both on the component alone and
 * together with a DeactivePat that switches the combat off. Tests start other clips, call
 * PlayDiedAnimation directly, and then step frames to see what is still playing.
 */
#include "wildlife/DeathAnimPlay.h"

#include <gtest/gtest.h>

#include "engine/core/MissingReference.h"
#include "tests/wildlife/AnimalWorld.h"

using test::Animal;
using test::AnimalWorld;
using test::makeClip;

namespace {

TEST_F(AnimalWorld, TheDeathClipPlaysOnceAndStopsEveryOtherClipOnEveryLayer) {
  Animal a = animal({0, 0, 0}, false);
  auto& death = a.root.addComponent<DeathAnimPlay>();
  death.deathAnim = makeClip("die", 1.5f, engine::WrapMode::Loop);
  a.own.addClip(makeClip("flinch"));
  // Clips on different layers play side by side, so walk on layer 0 is still running when flinch
  // starts and both have to be stopped.
  a.own["flinch"].setLayer(1);
  a.own.play("walk");
  a.own.play("flinch");
  stepFrames(1);

  death.PlayDiedAnimation();
  stepFrames(1);
  EXPECT_TRUE(a.own.isPlaying("die"));
  EXPECT_FALSE(a.own.isPlaying("walk"));
  EXPECT_FALSE(a.own.isPlaying("flinch"));

  stepSeconds(1.6);  // played once to its end, though the clip itself loops
  EXPECT_FALSE(a.own.isPlaying("die"));
}

TEST_F(AnimalWorld, AnAnimalKilledWhileChasingFallsWithoutItsModelRunning) {
  flatGround();
  archer({0, 0, 30});
  Animal a = watchedAnimal({0, 0, 0});
  engine::SceneObject& marker = spawn("Stag9Empty");
  marker.setActive(false);
  DeactivePat& watcher = *a.watcher;
  watcher.patr = &patrol(a, {{0, 0, -30}});
  watcher.enemy = a.root;
  watcher.AI = a.ai;
  watcher.NodeStag1Empt = marker;
  // Wakes the animal with the archer still 30 m away, so that after ten frames it is running and
  // not yet in reach.
  watcher.activation_Distance = 40;
  auto& death = a.root.addComponent<DeathAnimPlay>();
  death.deathAnim = die;
  stepFrames(10);
  ASSERT_TRUE(a.model.isPlaying("run"));

  // The kill: the marker goes live and the death clip starts, as the hit test does it.
  marker.setActive(true);
  death.PlayDiedAnimation();
  for (int frame = 0; frame < 60; ++frame) {
    stepFrames(1);
    EXPECT_TRUE(a.own.isPlaying("die")) << "frame " << frame;
    // The model has an Animation of its own, so a clip started on the root's does not by itself
    // replace the run clip here.
    EXPECT_FALSE(a.model.isPlaying()) << "frame " << frame;
  }
}

TEST_F(AnimalWorld, WithoutADeathClipTheCallEndsAsAMissingReference) {
  Animal a = animal({0, 0, 0}, false);
  auto& death = a.root.addComponent<DeathAnimPlay>();
  EXPECT_THROW(death.PlayDiedAnimation(), engine::MissingReference);
}

}  // namespace
