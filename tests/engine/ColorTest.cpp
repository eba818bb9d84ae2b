/*
 * Checks how colours are constructed, blended and multiplied, comparing whole colours so that
 * alpha counts as much as the other channels.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

TEST(ColorTest, ConstructorsDefaultToTransparentBlackAndOpaqueAlpha) {
  EXPECT_EQ(Color(), Color::clear());
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  EXPECT_NE(Color::black(), Color::clear());
}

TEST(ColorTest, LerpBlendsEveryChannelAndClampsT) {
  const Color from{0, 0.5f, 1, 0};
  const Color to{1, 0.5f, 0, 1};
  // Red goes 0 + (1 - 0) * 0.25 = 0.25 and blue 1 + (0 - 1) * 0.25 = 0.75, while green is equal at
  // both ends and stays 0.5.
  EXPECT_EQ(Color::lerp(from, to, 0.25f), Color(0.25f, 0.5f, 0.75f, 0.25f));
  EXPECT_EQ(Color::lerp(from, to, -1), from);
  EXPECT_EQ(Color::lerp(from, to, 2), to);
  EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color::gray());
}

TEST(ColorTest, MultiplicationScalesOrTints) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  EXPECT_EQ(c * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(0.5f * c, c * 0.5f);
  EXPECT_EQ(c * Color::white(), c);
  EXPECT_EQ(Color::yellow() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
}

}  // namespace
