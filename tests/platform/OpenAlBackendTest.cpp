/*
 * Plays, changes and stops voices on a real OpenAL backend and checks its voice count and OpenAL's
 * error state. Each test opens its own backend and is skipped when the device does not open.
 */
#include "platform/shared/OpenAlBackend.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>

using engine::AudioBackend;
using platform::OpenAlBackend;

namespace {

// OpenAL Soft's own silent device, so that the backend runs its real calls without sound
// hardware.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to be set before the backend opens, because OpenAL Soft picks its driver from it
    // then. The 1 replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    backend = OpenAlBackend::open(error);
    if (!backend) {
      GTEST_SKIP() << "OpenAL Soft's null device did not open: " << error;
    }
  }
  AudioBackend::Sound sound(const std::shared_ptr<const engine::AudioClip>& clip, bool loop) {
    return {clip, {1, 2, 3}, 0.5f, 5.0f, loop, false, 0.0};
  }
  std::unique_ptr<OpenAlBackend> backend;
  // Six samples in two channels make three frames. The -2.0 lies outside the usual range of -1 to
  // 1.
  const std::shared_ptr<const engine::AudioClip> stereo = std::make_shared<engine::AudioClip>(
      "hoofSteps", 8000, 2, std::vector<float>{0.5f, -0.5f, 1.0f, 1.0f, -2.0f, 0.0f});
};

TEST_F(OpenAlBackendTest, EveryVoiceIsASourceUntilItIsStopped) {
  backend->play(1, sound(stereo, false));
  backend->play(2, sound(stereo, true));
  EXPECT_EQ(backend->voiceCount(), 2u);
  backend->play(2, sound(stereo, false));  // a voice started again replaces its source
  EXPECT_EQ(backend->voiceCount(), 2u);
  backend->setVolume(1, 0.25f);
  backend->setVolume(7, 1.0f);  // not playing: nothing to do
  backend->setListener({0, 1, 0}, engine::Quaternion::fromEuler({0, 90, 0}));
  backend->stop(1);
  backend->stop(1);
  backend->stop(42);
  // Voice 1 is gone and voice 2 remains. Stopping a voice twice, or one that never played, changes
  // nothing.
  EXPECT_EQ(backend->voiceCount(), 1u);
  // OpenAL keeps an error until it is read, so one check at the end can show a failure in an
  // earlier call.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OpenAlBackendTest, AnEmptyClipIsNotPlayedAndClipsThatAreGoneStillPlayOut) {
  backend->play(
      1,
      sound(std::make_shared<engine::AudioClip>("silence", 8000, 1, std::vector<float>{}), false));
  EXPECT_EQ(backend->voiceCount(), 0u);
  for (int i = 0; i < 3; ++i) {
    // The test's own pointer to the clip ends with each pass of the loop, while its voice must
    // stay.
    auto clip =
        std::make_shared<engine::AudioClip>("snort", 8000 + i, 1, std::vector<float>(100, 0.1f));
    backend->play(static_cast<AudioBackend::VoiceId>(i) + 10, sound(clip, false));
  }
  EXPECT_EQ(backend->voiceCount(), 3u);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
