/*
 * Plays clips through AudioSource components and checks what reaches a recording backend: which
 * clip, where, how loud, and whether its voice still exists. The tests share the world of
 * EngineFixture and reach its AudioSystem through that world, whose backend must be a
 * NullAudioBackend. They move time on by stepping the world, so a clip's end falls at a known
 * point. The record keeps growing during a test, which is why some checks look at the last entry
 * or at a difference in counts.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "platform/headless/NullAudioBackend.h"
#include "support/EngineFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::NullAudioBackend;
using engine::SceneObject;
using engine::Vector3;
using test::EngineFixture;

namespace {

using Clip = std::shared_ptr<const AudioClip>;

// Mono at 100 frames a second: `seconds` long.
Clip makeClip(const std::string& name, float seconds) {
  // The vector holds zeros, so the clip is silent. The frame count is cut to a whole number: 0.5 s
  // gives 50 frames.
  return std::make_shared<const AudioClip>(
      name, 100, 1, std::vector<float>(static_cast<std::size_t>(seconds * 100)));
}

class AudioTest : public EngineFixture {
 protected:
  AudioSystem& audio() { return AudioSystem::of(world); }
  // Casting a reference throws std::bad_cast if the world has another backend, so a wrong set-up
  // fails here instead of giving false readings.
  const NullAudioBackend& record() { return dynamic_cast<NullAudioBackend&>(audio().backend()); }
  AudioSource& source(const std::string& name, Vector3 position = Vector3::zero()) {
    SceneObject& o = spawn(name);
    o.transform().setPosition(position);
    return o.addComponent<AudioSource>();
  }

  // Half a second long; the steps of 0.45 s, 0.1 s and 0.6 s in the tests below are measured
  // against this.
  Clip click = makeClip("click", 0.5f);
};

// The volume heard is source volume * listener volume, times the scale for a one-shot: 0.8 * 0.5 *
// 1 = 0.4. The product is not capped at 1, as the case with scale 2 shows, and a muted play is
// still recorded, at volume 0.
TEST_F(AudioTest, PlaysAreRecordedWithTheirEffectiveVolume) {
  struct Case {
    float sourceVolume;
    float listenerVolume;
    float oneShotScale;  // 0: play() instead of a one-shot
    float heard;
  };
  const Case cases[] = {
      {1, 1, 0, 1},    {0.5f, 1, 0, 0.5f}, {0.5f, 0, 0, 0},       {1, 1, 2, 2},
      {0.5f, 1, 2, 1}, {1, 0, 2, 0},       {0.8f, 0.5f, 1, 0.4f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    audio().setListenerVolume(c.listenerVolume);
    // The position differs from case to case, so an entry left by the case before cannot pass for
    // this one. It has to be taken before n++ below.
    const Vector3 at{static_cast<float>(n), 1, 2};
    AudioSource& s = source("Source" + std::to_string(n++), at);
    s.setVolume(c.sourceVolume);
    s.setClip(click);
    if (c.oneShotScale > 0) {
      s.playOneShot(click, c.oneShotScale);
    } else {
      s.play();
    }
    ASSERT_FALSE(record().plays().empty());
    const NullAudioBackend::Play& p = record().plays().back();
    EXPECT_EQ(p.clip, "click");
    EXPECT_FLOAT_EQ(p.volume, c.heard);
    EXPECT_EQ(p.oneShot, c.oneShotScale > 0);
    EXPECT_EQ(p.position, at);
  }
  // One entry for each case: no call was recorded twice.
  EXPECT_EQ(record().plays().size(), std::size(cases));
}

TEST_F(AudioTest, VolumeChangesReachWhatPlays) {
  AudioSource& s = source("Ambience");
  s.setClip(click);
  s.setLoop(true);
  s.setVolume(0.5f);
  s.play();
  s.playOneShot(click, 2);
  // Entries stand in the order of the calls: first the loop, then the one-shot.
  const auto loopVoice = record().plays()[0].voice;
  const auto shotVoice = record().plays()[1].voice;

  audio().setListenerVolume(0);
  // A muted voice lives on: volumeOf() gives 0 here, not the empty value it gives for a voice that
  // is gone.
  EXPECT_EQ(record().volumeOf(loopVoice), 0.0f);
  EXPECT_EQ(record().volumeOf(shotVoice), 0.0f);
  audio().setListenerVolume(1);
  s.setVolume(0.25f);
  EXPECT_EQ(record().volumeOf(loopVoice), 0.25f);
  // The one-shot keeps its own scale when the source volume changes: 0.25 * 2 = 0.5.
  EXPECT_EQ(record().volumeOf(shotVoice), 0.5f);

  // Out of range is clamped; not a number is refused and logged.
  audio().setListenerVolume(3);
  EXPECT_EQ(audio().listenerVolume(), 1.0f);
  audio().setListenerVolume(-1);
  EXPECT_EQ(audio().listenerVolume(), 0.0f);
  audio().setListenerVolume(std::numeric_limits<float>::quiet_NaN());
  // The refused value leaves the 0 from the clamp above in place.
  EXPECT_EQ(audio().listenerVolume(), 0.0f);
  // Exactly one line, so the two clamped values were accepted without logging.
  EXPECT_EQ(logLines(),
            std::vector<std::string>{"The listener volume must be a number; it stays at 0.00"});
}

// The listener volume belongs to the AudioSystem of one world: muting the first leaves a new world
// at its starting value of 1.
TEST_F(AudioTest, EachWorldHasItsOwnListenerVolume) {
  audio().setListenerVolume(0);
  engine::World other;
  EXPECT_EQ(AudioSystem::of(other).listenerVolume(), 1.0f);
  EXPECT_EQ(audio().listenerVolume(), 0.0f);
}

// The made object carries an ordinary source that plays the clip, and goes away once the clip has
// ended. `made` turns false when the object is destroyed, so it must not be dereferenced after the
// second step.
TEST_F(AudioTest, PlayClipAtPointLeavesAOneShotAudioObjectForTheClipsLength) {
  const Vector3 at{4, 0, -3};
  audio().setListenerVolume(0.5f);
  engine::Ref<SceneObject> made = AudioSource::playClipAtPoint(world, click, at, 0.8f);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name(), "One shot audio");
  EXPECT_EQ(made->transform().position(), at);
  AudioSource& s = *made->getComponent<AudioSource>();
  EXPECT_EQ(s.clip(), click);
  EXPECT_FLOAT_EQ(s.volume(), 0.8f);
  EXPECT_TRUE(s.isPlaying());

  ASSERT_EQ(record().plays().size(), 1u);
  EXPECT_EQ(record().plays()[0].clip, "click");
  EXPECT_EQ(record().plays()[0].position, at);
  // The listener's 0.5 scales only what is heard, 0.8 * 0.5 = 0.4; the source itself still reports
  // 0.8.
  EXPECT_FLOAT_EQ(record().plays()[0].volume, 0.4f);
  EXPECT_FALSE(record().plays()[0].oneShot);  // a source of its own plays it

  // 0.45 s lies inside the 0.5 s clip; the next step brings the total to 0.55 s, past its end.
  stepSeconds(0.45);
  EXPECT_TRUE(world.find("One shot audio"));
  stepSeconds(0.1);
  EXPECT_FALSE(made);
  EXPECT_EQ(record().plays().size(), 1u);  // its set-up did not play it again

  // Without a clip no object is made: the result is empty and one line is logged.
  EXPECT_FALSE(AudioSource::playClipAtPoint(world, nullptr, at));
  EXPECT_EQ(linesStartingWith("AudioSource.playClipAtPoint").size(), 1u);
}

TEST_F(AudioTest, IsPlayingFollowsTheClipOnRealTime) {
  AudioSource& once = source("Once");
  once.setClip(click);
  AudioSource& looped = source("Looped");
  looped.setClip(click);
  looped.setLoop(true);
  AudioSource& shots = source("Shots");
  world.time().setTimeScale(0);  // game over: the sound still ends
  once.play();
  looped.play();
  shots.playOneShot(click);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_FALSE(shots.isPlaying());  // one-shots do not count

  // Longer than the 0.5 s clip, so only the looping source can still be playing.
  stepSeconds(0.6);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());

  const auto loopVoice = record().plays()[1].voice;
  looped.stop();
  EXPECT_FALSE(looped.isPlaying());
  // Stopping removes the voice altogether, so there is no volume to report, not even 0.
  EXPECT_FALSE(record().volumeOf(loopVoice).has_value());
}

// A play() before the first frame takes the place of the automatic start, so the second case
// counts one play and not two.
TEST_F(AudioTest, PlayOnAwakeStartsOnceWhenLive) {
  struct Case {
    bool playOnAwake;
    bool playedBefore;
    std::size_t plays;
  };
  const Case cases[] = {{true, false, 1}, {true, true, 1}, {false, false, 0}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    // The record runs on through all cases, so only the growth during this one is compared.
    const std::size_t before = record().plays().size();
    AudioSource& s = source("Source" + std::to_string(n++));
    s.setClip(click);
    // Setting this after the component was added still counts, because the automatic start waits
    // until frames are run.
    s.setPlayOnAwake(c.playOnAwake);
    if (c.playedBefore) {
      s.play();
    }
    // The second frame would show a start that repeats itself.
    stepFrames(2);
    EXPECT_EQ(record().plays().size() - before, c.plays);
  }
}

// Each refused call must log exactly one line, record no play and leave the source not playing.
TEST_F(AudioTest, BadPlaysLogOneLineAndPlayNothing) {
  struct Case {
    const char* what;
    std::function<void(AudioSource&)> call;
    const char* line;
  };
  const Case cases[] = {
      {"no clip", [](AudioSource& s) { s.play(); },
       "AudioSource on \"Source\": there is no clip to play"},
      {"no one-shot clip", [](AudioSource& s) { s.playOneShot(nullptr, 2); },
       "AudioSource on \"Source\": there is no clip to play"},
      {"disabled",
       [this](AudioSource& s) {
         s.setEnabled(false);
         s.playOneShot(click);
       },
       "AudioSource on \"Source\": \"click\" is not played: the source is disabled or inactive"},
      {"inactive",
       [this](AudioSource& s) {
         s.setClip(click);
         s.object().setActive(false);
         s.play();
       },
       "AudioSource on \"Source\": \"click\" is not played: the source is disabled or inactive"},
      {"scale not a number",
       [this](AudioSource& s) { s.playOneShot(click, std::numeric_limits<float>::quiet_NaN()); },
       "AudioSource on \"Source\": \"click\" is not played: the volume scale is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole log is compared below, so lines from the case before have to go first.
    world.log().clear();
    AudioSource& s = source("Source");
    c.call(s);
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    EXPECT_TRUE(record().plays().empty());
    EXPECT_FALSE(s.isPlaying());
    // Removed at once, not at the next frame, so no source is left over for the next case.
    world.destroyNow(s.object());
  }
}

TEST_F(AudioTest, ASourceThatGoesTakesItsSoundsAlong) {
  AudioSource& s = source("Horse");
  s.setClip(click);
  // A looping clip never ends by itself, so a missing voice can only come from the destruction.
  s.setLoop(true);
  s.play();
  const auto voice = record().plays()[0].voice;
  world.destroy(s.object());
  // destroy() takes effect as the world runs, hence the frame before the check.
  stepFrames(1);
  EXPECT_FALSE(record().volumeOf(voice).has_value());
}

TEST_F(AudioTest, ClipsKnowTheirLengthAndRefuseBadShapes) {
  // 44100 samples in two channels are 22050 frames, which last half a second at 44100 Hz.
  EXPECT_FLOAT_EQ(AudioClip("stereo", 44100, 2, std::vector<float>(44100)).length(), 0.5f);

  struct Case {
    int frequency;
    int channels;
    std::size_t samples;
  };
  // Frequency and channel count must be positive, and the samples must fill whole frames: 11
  // samples do not divide into two channels.
  const Case bad[] = {{0, 1, 10}, {-8000, 1, 10}, {8000, 0, 10}, {8000, 2, 11}};
  for (const Case& c : bad) {
    EXPECT_THROW(AudioClip("bad", c.frequency, c.channels, std::vector<float>(c.samples)),
                 std::invalid_argument)
        << c.frequency << " Hz, " << c.channels << " channels, " << c.samples << " samples";
  }
}

}  // namespace
