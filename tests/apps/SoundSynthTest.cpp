#include "apps/assetgen/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AudioClip.h"
#include "support/TempDir.h"

namespace {

// The generated sounds are real WAV files that the content loader reads back sample for sample.
TEST(SoundSynthTest, WritesWavFilesTheAssetLoaderReadsBack) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(SoundSynth::writeAll(dir / "assets" / "sounds", error)) << error;
  engine::AssetLibrary library(dir.path());
  for (const SoundSynth::Sound& sound : SoundSynth::all()) {
    SCOPED_TRACE(sound.name);
    auto clip = std::dynamic_pointer_cast<const engine::AudioClip>(library.get(sound.name));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), SoundSynth::kRate);
    EXPECT_EQ(clip->channels(), 1);
    // Stops the test on a length mismatch, because the loop below indexes both sample arrays with
    // the same i.
    ASSERT_EQ(clip->samples().size(), sound.samples.size());
    float loudest = 0;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
      // The tolerance, about 0.00006, allows for samples that come back slightly rounded.
      ASSERT_NEAR(clip->samples()[i], sound.samples[i], 1.0f / 16384) << "sample " << i;
      loudest = std::max(loudest, std::abs(sound.samples[i]));
    }
    EXPECT_GT(loudest, 0.1f) << "audible";
    EXPECT_LE(loudest, 1.0f) << "not clipped";
  }
}

TEST(SoundSynthTest, TheSameBytesOnEveryBuild) {
  const auto a = SoundSynth::all();
  const auto b = SoundSynth::all();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(SoundSynth::wav(a[i].samples), SoundSynth::wav(b[i].samples)) << a[i].name;
  }
}

// A sound that plays round and round joins its end to its start: the step across the seam is
// no bigger than the steps inside it, so the loop does not click each time it comes round.
TEST(SoundSynthTest, LoopsComeRoundWithoutAClick) {
  int loops = 0;
  for (const SoundSynth::Sound& sound : SoundSynth::all()) {
    if (!sound.loop) {
      continue;
    }
    SCOPED_TRACE(sound.name);
    ++loops;
    const std::vector<float>& s = sound.samples;
    ASSERT_GT(s.size(), 2u);
    float steepest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), steepest);
    EXPECT_GE(static_cast<float>(s.size()) / SoundSynth::kRate, 2.0f) << "long enough to loop";
  }
  EXPECT_GE(loops, 1);
}

}  // namespace
