/*
 * Checks the flight of an arrow: how it is launched, how long it flies, and where it ends. The
 * camera's pitch goes through PitchCorrection to a correction that the arrow keeps in
 * directionSetting, and a launch adds it to the arrow's height in the hand. Shoot() only asks for
 * the flight, and the next frame carries it out, so the tests step a frame before they look at
 * velocity or parent. The fixture starts with the arrow in the quiver, and nock() moves it to the
 * hand.
 */
#include "combat/projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "combat/PitchCorrection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::BoxCollider;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SceneObject;
using engine::Vector3;
using test::anglesNear;
using test::EngineFixture;
using test::vectorNear;

namespace {

// ------------------------------------------------------------------------- pitch bands

TEST(PitchCorrectionTest, TheFirstOpenBandThatHoldsThePitchWins) {
  struct Case {
    float pitch;
    std::optional<float> correction;
  };
  // The bands are open, so a pitch right on an edge belongs to none, as 1.0 and 21.0 show. Where
  // bands overlap, an edge of one can lie inside another: 3.0 gets -0.165, the same as 3.5.
  const Case cases[] = {
      {0.0f, -0.12f},        {0.5f, -0.15f},        {1.0f, std::nullopt},   {2.5f, -0.15f},
      {3.0f, -0.165f},       {3.5f, -0.165f},       {17.5f, -0.435f},       {18.0f, -0.455f},
      {19.5f, -0.455f},      {20.0f, -0.48f},       {20.5f, -0.48f},        {21.0f, std::nullopt},
      {25.0f, std::nullopt}, {90.0f, std::nullopt}, {339.0f, std::nullopt}, {340.0f, 0.24f},
      {341.5f, 0.22f},       {352.5f, 0.005f},      {358.5f, -0.1f},        {359.5f, -0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    EXPECT_EQ(PitchCorrection::forPitch(c.pitch), c.correction);
  }
  // From 341 to 359 the whole degrees are edges and get no correction, although the values between
  // them do: 341.5 gives 0.22.
  for (int whole = 341; whole <= 359; ++whole) {
    SCOPED_TRACE(whole);
    EXPECT_EQ(PitchCorrection::forPitch(static_cast<float>(whole)), std::nullopt);
  }
}

// ------------------------------------------------------------------------- the arrow

class ProjectileTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameState::resetToProgramStart();
    // No field of the arrow is pointed at this object, yet its pitch is what the arrow reads, so
    // it has to exist before the set-up frame.
    camera = &spawn("CameraOffset");
    aimAt(25);  // a pitch in no band: no vertical correction
    quiver = &spawn("Quiver");
    quiver->transform().setPosition({5, 1, 0});
    hand = &spawn("Hand");
    arrowObject = &spawn("Arrow", quiver);
    // Set before the first frame runs, because the arrow has to come back to this place and these
    // angles after nock() has overwritten both.
    arrowObject->transform().setLocalPosition(kQuiverPlace);
    arrowObject->transform().setLocalEulerAngles(kQuiverAngles);
    arrow = &arrowObject->addComponent<projectile>();
    body = &arrowObject->addComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    collider = &arrowObject->addComponent<BoxCollider>();
    renderer = &arrowObject->addComponent<engine::Renderer>();
    stepFrames(1);  // set-up
  }
  void TearDown() override { GameState::resetToProgramStart(); }

  void aimAt(float pitch) { camera->transform().setLocalEulerAngles({pitch, 0, 0}); }
  // In the hand, pointing its negative up axis along +z, ready to be shot.
  void nock() {
    engine::Transform& t = arrowObject->transform();
    t.setParent(&hand->transform(), false);
    t.setLocalPosition(Vector3::zero());
    // Turning by 270 degrees about x takes the up axis from (0, 1, 0) to (0, 0, -1), so a shot
    // flies along +z and its expected velocity is simply (0, 0, 20).
    t.setLocalEulerAngles({270, 0, 0});
  }

  static constexpr Vector3 kQuiverPlace{0.1f, 0.2f, 0.3f};
  static constexpr Vector3 kQuiverAngles{10, 20, 30};

  SceneObject* camera = nullptr;
  SceneObject* quiver = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* arrowObject = nullptr;
  projectile* arrow = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* collider = nullptr;
  engine::Renderer* renderer = nullptr;
};

TEST_F(ProjectileTest, AFlightLastsTwoSecondsAtTwentyUnitsASecondThenStopsOrGoesBack) {
  struct Case {
    const char* name;
    bool markedToGoBack;
    bool shotAgainMidFlight;
  };
  const Case cases[] = {
      {"stops where it is", false, false},
      {"shot again in flight", false, true},
      {"marked to go back", true, false},  // last: the mark stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nock();
    if (c.markedToGoBack) {
      arrow->GoBackToQuiver();
    }
    arrow->Shoot();
    stepFrames(1);
    // Read after the frame, since the flight's start time is set when the shot is carried out and
    // not when Shoot() is called.
    const float start = arrow->shootTime;
    EXPECT_FALSE(arrowObject->transform().parent());
    EXPECT_PRED_FORMAT3(vectorNear, arrow->velocity, (Vector3{0, 0, 20}), 1e-4f);
    // Loose in the world: met by rays, held still by the physics.
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(body->isFrozen(RigidbodyConstraints::FreezeAll));
    EXPECT_FALSE(body->isKinematic);

    stepSeconds(1);
    if (c.shotAgainMidFlight) {
      // The turn would send a new flight off sideways. A second Shoot() in flight must change
      // neither the course nor the start time, so the arrow is expected to be aligned with +z
      // again and to land 2 s after the first shot.
      arrowObject->transform().setEulerAngles({0, 90, 0});
      arrow->Shoot();
      stepFrames(1);
    }
    // The shaft keeps along the path: its negative up axis points where it flies.
    EXPECT_PRED_FORMAT3(vectorNear, -arrowObject->transform().up(), (Vector3{0, 0, 1}), 1e-4f);
    // About 60 frames of the flight remain at this point, so 120 is a bound that ends the loop
    // even if the arrow never stops.
    for (int frame = 0; frame < 120 && !arrow->disabled; ++frame) {
      stepFrames(1);
    }
    const float flight = world.time().time() - start;
    // The flight ends in the first frame after 2 s, so it is always a little longer than 2 s, but
    // by no more than one and a half frames.
    EXPECT_GT(flight, 2.0f);
    EXPECT_LT(flight, 2.0f + 1.5f / 60.0f);
    EXPECT_FALSE(arrow->setSpeed);

    if (c.markedToGoBack) {
      EXPECT_EQ(arrowObject->transform().parent().tryGet(), &quiver->transform());
      EXPECT_PRED_FORMAT3(vectorNear, arrowObject->transform().localPosition(), kQuiverPlace,
                          1e-5f);
      EXPECT_PRED_FORMAT3(anglesNear, arrowObject->transform().localEulerAngles(), kQuiverAngles,
                          1e-3f);
      EXPECT_FALSE(collider->enabled());
      // Back in the quiver the freeze is lifted and the collider is off, the opposite of the state
      // checked in flight.
      EXPECT_FALSE(body->isFrozen(RigidbodyConstraints::FreezePositionX));
    } else {
      EXPECT_FALSE(arrowObject->transform().parent());
      const Vector3 stoppedAt = arrowObject->transform().position();
      // 20 units a second for 2 s makes 40 units from the hand at the origin; the tolerance of 1
      // covers the extra frame or so of about 0.33 units each.
      EXPECT_NEAR(stoppedAt.z, 40.0f, 1.0f);
      EXPECT_NEAR(stoppedAt.x, 0.0f, 1e-4f);
      EXPECT_NEAR(stoppedAt.y, 0.0f, 1e-4f);
      stepSeconds(1);
      EXPECT_EQ(arrowObject->transform().position(), stoppedAt);
    }
  }
}

TEST_F(ProjectileTest, TheLaunchIsLiftedByTheHeightInTheHandAndThePitchCorrection) {
  nock();
  arrowObject->transform().setLocalPosition({0, 0.04f, 0});
  aimAt(18);  // -0.455
  // The correction is picked up while a frame runs, so this frame is needed to take in the pitch
  // of 18 before the aim changes.
  stepFrames(1);
  aimAt(1);  // in no band: the correction stays
  arrow->Shoot();
  stepFrames(1);
  EXPECT_FLOAT_EQ(arrow->directionSetting, -0.455f);
  // Up is -z; the vertical part is -20 * (0 - (0.04 - 0.455)).
  EXPECT_PRED_FORMAT3(vectorNear, arrow->velocity, (Vector3{0, -8.3f, 20}), 1e-4f);
}

// An arrow hidden while loose shows again once something holds it.
TEST_F(ProjectileTest, AnArrowOnAParentIsShown) {
  renderer->setEnabled(false);
  stepFrames(1);
  EXPECT_TRUE(renderer->enabled());
}

TEST_F(ProjectileTest, APitchInNoBandKeepsTheLastCorrection) {
  struct Step {
    float pitch;
    float correction;
  };
  // The steps build on each other and cannot be reordered. The correction starts at 0 and stays
  // there for 25 and 1, then 18 sets -0.455, which lasts until a pitch of 0 falls into a band and
  // replaces it.
  const Step steps[] = {{25, 0.0f},   {1, 0.0f},   {18, -0.455f}, {25, -0.455f},
                        {1, -0.455f}, {0, -0.12f}, {20, -0.48f},  {341, -0.48f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pitch);
    aimAt(s.pitch);
    stepFrames(1);
    EXPECT_FLOAT_EQ(arrow->directionSetting, s.correction);
  }
}

}  // namespace
