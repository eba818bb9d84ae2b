/*
 * Checks how AnimationClip keeps keys, samples them between and beyond their times, and refuses
 * bad numbers. Keys go in under a bone path and are read back through bones(). Sampling is a
 * static call on a key list, so no scene or playing model takes part.
 */
#include "engine/assets/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/engine/MathAssertions.h"

using engine::AnimationClip;
using engine::Quaternion;
using engine::Vector3;
using engine::WrapMode;
using test::sameRotation;
using test::vectorNear;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(AnimationClipTest, SamplesLinearlyBetweenKeysAndHoldsTheEnds) {
  AnimationClip clip("walk", 3, WrapMode::Loop);
  // Given out of order and in two parts: they are kept sorted.
  clip.addPositionKeys("Bip01", {{3, {0, 4, 0}}, {0, {0, 0, 0}}});
  clip.addPositionKeys("Bip01", {{1, {2, 0, 0}}});
  ASSERT_EQ(clip.bones().size(), 1u);
  const auto& keys = clip.bones()[0].position;

  struct Case {
    float time;
    Vector3 value;
  };
  // Time 2 is halfway between the keys at 1 and 3, so (2, 0, 0) and (0, 4, 0) give (1, 2, 0).
  // Times -1 and 10 take the nearest end key, although the clip is set to loop.
  const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {2, 0, 0}},
                        {2, {1, 2, 0}},  {3, {0, 4, 0}}, {10, {0, 4, 0}}};
  for (const Case& c : cases) {
    EXPECT_PRED_FORMAT3(vectorNear, AnimationClip::sample(keys, c.time), c.value, 1e-5f)
        << "at " << c.time;
  }
}

TEST(AnimationClipTest, RotationsTurnAtAnEvenRateTheShortWay) {
  AnimationClip clip("turn", 1);
  clip.addRotationKeys("Neck",
                       {{0, Quaternion::euler(0, 350, 0)}, {1, Quaternion::euler(0, 30, 0)}});
  const auto& keys = clip.bones()[0].rotation;
  // The short way from 350 to 30 degrees is 40 degrees through 0: a quarter of it reaches 360,
  // which is 0, and three quarters reach 20.
  EXPECT_PRED_FORMAT3(sameRotation, AnimationClip::sample(keys, 0.25f), Quaternion::euler(0, 0, 0),
                      1e-5f);
  EXPECT_PRED_FORMAT3(sameRotation, AnimationClip::sample(keys, 0.75f), Quaternion::euler(0, 20, 0),
                      1e-5f);
}

TEST(AnimationClipTest, BadNumbersAreRefusedWithTheClipsName) {
  // NaN needs a case of its own because ordered comparisons with it are false, so a plain test for
  // a negative length would let it pass.
  for (float length : {-1.0f, kNaN, std::numeric_limits<float>::infinity()}) {
    try {
      AnimationClip clip("jump", length);
      ADD_FAILURE() << "length " << length << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"jump\""), std::string::npos) << e.what();
    }
  }

  AnimationClip clip("jump", 1);
  clip.addPositionKeys("Bip01", {{0, Vector3::zero()}});
  EXPECT_THROW(clip.addPositionKeys("Bip01", {{0.5f, {1, 0, 0}}, {kNaN, Vector3::zero()}}),
               std::invalid_argument);
  // This path has no entry yet, so the refused call must not leave an empty bone behind either.
  EXPECT_THROW(clip.addScaleKeys("Bip01/Bip01 Pelvis", {{0, {kNaN, 1, 1}}}), std::invalid_argument);
  EXPECT_THROW(clip.addRotationKeys("Bip01", {{0, {kNaN, 0, 0, 1}}}), std::invalid_argument);
  // Nothing of a refused call is kept.
  ASSERT_EQ(clip.bones().size(), 1u);
  EXPECT_EQ(clip.bones()[0].position.size(), 1u);
  EXPECT_TRUE(clip.bones()[0].rotation.empty());
}

}  // namespace
