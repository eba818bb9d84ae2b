/*
 * Checks when an animal gives its wake call and its charging steps. Each test sets up ground, an
 * archer and an animal, attaches the voice, and steps the world by hand. It then picks the
 * recorded plays out of the headless audio backend by clip name, so nothing has to be heard.
 */
#include "wildlife/AnimalVoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/math/Vector3.h"
#include "tests/wildlife/AnimalWorld.h"

namespace test {
namespace {

using engine::Vector3;

class AnimalVoiceTest : public AnimalWorld {
 protected:
  AnimalVoice& voiceOf(Animal& a) {
    auto& voice = a.root.addComponent<AnimalVoice>();
    voice.wakeCall = call;
    voice.chargeStep = tread;
    // Metres run per tread; the step count expected below divides by the same 2.
    voice.stride = 2;
    return voice;
  }
  // Start times of the clip's plays in the order they were recorded; empty if it never played.
  std::vector<double> timesOf(const std::string& clip) {
    std::vector<double> times;
    for (const auto& p : sounds().plays()) {
      if (p.clip == clip) {
        times.push_back(p.time);
      }
    }
    return times;
  }

  // 800 samples at 8000 Hz, a tenth of a second of silence: only the clip's name matters here.
  const std::shared_ptr<const engine::AudioClip> call =
      std::make_shared<const engine::AudioClip>("call", 8000, 1, std::vector<float>(800, 0.0f));
  const std::shared_ptr<const engine::AudioClip> tread =
      std::make_shared<const engine::AudioClip>("tread", 8000, 1, std::vector<float>(800, 0.0f));
};

// Asleep it is silent; woken it calls once and its steps follow its run toward the archer,
// one every 2 m, and stop when it stands striking.
TEST_F(AnimalVoiceTest, CallsOnceWhenItWakesAndTreadsWhileItCharges) {
  flatGround();
  archer({0, 0, 0});
  Animal a = animal({0, 0, -20}, false);
  voiceOf(a);
  stepSeconds(1);
  EXPECT_TRUE(timesOf("call").empty());
  EXPECT_TRUE(timesOf("tread").empty());

  a.ai.setEnabled(true);
  const Vector3 from = a.root.transform().position();
  stepSeconds(8);
  const std::vector<double> calls = timesOf("call");
  ASSERT_EQ(calls.size(), 1u);
  // Combat was switched on after one second, and 0.05 s allows about three frames.
  EXPECT_NEAR(calls[0], 1.0, 0.05);
  const float ran = Vector3::distance(from, a.root.transform().position());
  // Without a real run the step count below would prove little.
  ASSERT_GT(ran, 10.0f) << "it charged";
  const std::vector<double> steps = timesOf("tread");
  // A run of 15 m gives 15 / 2 + 0.5 = 8, so 7 to 9 treads pass.
  EXPECT_NEAR(static_cast<double>(steps.size()), ran / 2.0 + 0.5, 1.0);
  const std::size_t afterRun = steps.size();
  stepSeconds(3);
  EXPECT_EQ(timesOf("tread").size(), afterRun) << "no steps while it stands and strikes";
  EXPECT_EQ(timesOf("call").size(), 1u);
  EXPECT_EQ(failures(), 0u);
}

// A killed animal's combat is switched off: it falls quiet, and wakes no more.
TEST_F(AnimalVoiceTest, AKilledAnimalFallsQuiet) {
  flatGround();
  archer({0, 0, 0});
  Animal a = animal({0, 0, -40}, true);
  voiceOf(a);
  stepSeconds(1);
  ASSERT_EQ(timesOf("call").size(), 1u);
  a.ai.setEnabled(false);
  const std::size_t steps = timesOf("tread").size();
  // Moves it 10 m by hand, enough for five treads if the voice still followed it.
  a.root.transform().setPosition({0, 0, -30});
  stepSeconds(2);
  EXPECT_EQ(timesOf("tread").size(), steps);
  EXPECT_EQ(timesOf("call").size(), 1u);
}

// Without clips it stays silent and says nothing.
TEST_F(AnimalVoiceTest, WithoutClipsItIsSilent) {
  flatGround();
  archer({0, 0, 0});
  Animal a = animal({0, 0, -20}, true);
  AnimalVoice& voice = voiceOf(a);
  // Taken away again after voiceOf has set them, while combat is on and the archer is 20 m off.
  voice.wakeCall = nullptr;
  voice.chargeStep = nullptr;
  stepSeconds(4);
  EXPECT_TRUE(timesOf("call").empty());
  EXPECT_TRUE(timesOf("tread").empty());
  EXPECT_TRUE(linesStartingWith("AudioSource on").empty());
}

}  // namespace
}  // namespace test
