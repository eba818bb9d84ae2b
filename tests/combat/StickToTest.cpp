/*
 * Checks that a stickTo component puts its object at the target's world position, or back at its
 * own local rest position while disabled is set. Each case builds a bow, a hand and a string
 * point, steps once, disturbs all three and steps again. What is measured must come from that
 * second step.
 */
#include "combat/stickTo.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::SceneObject;
using engine::Vector3;
using test::EngineFixture;
using test::vectorNear;

namespace {

using StickToTest = EngineFixture;

TEST_F(StickToTest, TheStringPointRestsOnTheBowOrFollowsTheHand) {
  constexpr Vector3 kRest{0, 0, -0.05f};
  struct Case {
    const char* name;
    bool disabled;
  };
  const Case cases[] = {{"held at rest", true}, {"following the hand", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& bow = spawn("Bow");
    bow.transform().setPosition({1, 1, 1});
    SceneObject& hand = spawn("Hand");
    hand.transform().setPosition({2, 1.5f, 0});
    SceneObject& point = spawn("bowStringHand", &bow);
    point.transform().setLocalPosition(kRest);
    stickTo& string = point.addComponent<stickTo>();
    string.stickTo1 = &hand.transform();
    string.disabled = c.disabled;
    // This step must come before the disturbance: the point still sits at kRest here, and the
    // disabled case expects that position back after {9, 9, 9} has overwritten it.
    stepFrames(1);

    // The bow turns, the hand moves and something else pulls the point between frames.
    bow.transform().setPosition({3, 0, 2});
    bow.transform().setEulerAngles({0, 90, 0});
    hand.transform().setPosition({4, 2, 1});
    point.transform().setLocalPosition({9, 9, 9});
    stepFrames(1);
    if (c.disabled) {
      EXPECT_PRED_FORMAT3(vectorNear, point.transform().localPosition(), kRest, 1e-6f);
    } else {
      EXPECT_PRED_FORMAT3(vectorNear, point.transform().position(), (Vector3{4, 2, 1}), 1e-5f);
    }
    world.destroyNow(bow);
    world.destroyNow(hand);
  }
}

}  // namespace
