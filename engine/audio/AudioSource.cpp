/*
 * Starts, adjusts and stops sounds by asking the world's AudioSystem, which holds the running
 * voices. The source remembers only the voice of its latest play(), in voice_, where 0 means none;
 * one-shots are reached solely through their owner. play() and playOneShot() share canPlay() for
 * refusals and soundOf() for the sound's description. setUp() starts the clip unless play() has
 * been called before.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<AudioSource>();

}  // namespace

AudioSource::AudioSource() : audio_(&AudioSystem::of(world())) {}

// voice_ and started_ are left out on purpose and take their defaults: a copied voice_ would let
// the copy stop the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      audio_(&AudioSystem::of(world())),
      clip_(other.clip_),
      volume_(other.volume_),
      minDistance_(other.minDistance_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

// Voices are kept by the system, not here, so without this call a loop would outlive its source.
AudioSource::~AudioSource() {
  audio_->stopAll(*this);
}

void AudioSource::describe(ComponentTypeBuilder<AudioSource>& t) {
  t.name("AudioSource")
      .property("clip", &AudioSource::setClip)
      .property("volume", &AudioSource::setVolume)
      .property("minDistance", &AudioSource::setMinDistance)
      .property("loop", &AudioSource::setLoop)
      .property("playOnAwake", &AudioSource::setPlayOnAwake)
      .operation("play", &AudioSource::play)
      .operation("stop", &AudioSource::stop);
}

void AudioSource::report(const std::string& what) const {
  world().log().write("AudioSource on \"" + object().path() + "\": " + what);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing. One-shots are not affected by a change of clip.
  if (clip != clip_ && voice_ != 0) {
    audio_->stop(voice_);
    voice_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  if (std::isnan(volume)) {
    report("the volume must be a number; it stays at " + MathUtil::formatFixed(volume_, 2));
    return;
  }
  volume_ = MathUtil::clamp01(volume);
  // This reaches every voice the source owns, including one-shots, each keeping its own scale.
  audio_->setSourceVolume(*this, volume_);
}

void AudioSource::setMinDistance(float metres) {
  // The comparison is false for not-a-number, which therefore becomes 0 as well.
  minDistance_ = metres > 0 ? metres : 0;
}

bool AudioSource::canPlay(const std::shared_ptr<const AudioClip>& clip) const {
  if (!clip) {
    report("there is no clip to play");
    return false;
  }
  if (!isActiveAndEnabled()) {
    report("\"" + clip->name() + "\" is not played: the source is disabled or inactive");
    return false;
  }
  return true;
}

AudioBackend::Sound AudioSource::soundOf(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                         bool oneShot) const {
  // Volume and time are placeholders that AudioSystem::start() overwrites.
  return AudioBackend::Sound{clip, transform().position(), 0, minDistance_, loop, oneShot, 0};
}

void AudioSource::play() {
  // This is set before the checks, so even a refused play() keeps setUp() from starting the clip
  // later.
  started_ = true;
  if (!canPlay(clip_)) {
    return;
  }
  if (voice_ != 0) {
    // voice_ may name a voice that has already ended and been dropped; stopping an unknown voice
    // does nothing.
    audio_->stop(voice_);
  }
  voice_ = audio_->start(*this, soundOf(clip_, loop_, false), volume_, 1);
}

void AudioSource::stop() {
  audio_->stopAll(*this);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && audio_->isPlaying(voice_);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!canPlay(clip)) {
    return;
  }
  if (std::isnan(volumeScale)) {
    report("\"" + clip->name() + "\" is not played: the volume scale is not a number");
    return;
  }
  // The voice's id is not kept, so isPlaying() ignores it and only stopAll() can end it early.
  audio_->start(*this, soundOf(clip, false, true), volume_, volumeScale > 0 ? volumeScale : 0);
}

Ref<SceneObject> AudioSource::playClipAtPoint(World& world,
                                              const std::shared_ptr<const AudioClip>& clip,
                                              Vector3 position, float volume) {
  if (!clip) {
    world.log().write("AudioSource.playClipAtPoint: there is no clip to play");
    return {};
  }
  SceneObject& o = world.createObject("One shot audio");
  o.transform().setPosition(position);
  AudioSource& source = o.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(clip);
  source.setVolume(volume);
  source.play();
  // Destroying the object after the clip's length also destroys the source, whose destructor
  // clears its voice.
  world.destroy(o, clip->length());
  return Ref<SceneObject>(o);
}

void AudioSource::setUp() {
  if (playOnAwake_ && clip_ && !started_) {
    play();
  }
}

}  // namespace engine
