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

TEST_F(AnimalWorld, WithoutADeathClipTheCallEndsAsAMissingReference) {
  Animal a = animal({0, 0, 0}, false);
  auto& death = a.root.addComponent<DeathAnimPlay>();
  EXPECT_THROW(death.PlayDiedAnimation(), engine::MissingReference);
}

}  // namespace
