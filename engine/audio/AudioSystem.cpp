/*
 * Keeps a list of running voices and passes every change on to the backend. start() gives out an
 * id and an end time; the other calls find voices by that id or by the owner's handle. Ends are
 * worked out from the clock rather than reported by the backend, so an ended voice can stay listed
 * until the next start() or stop call removes it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace engine {

AudioSystem& AudioSystem::of(World& world) {
  if (AudioSystem* existing = world.system<AudioSystem>()) {
    return *existing;
  }
  return world.addSystem(std::make_unique<AudioSystem>(world));
}

AudioSystem::AudioSystem(World& world) : world_(&world), backend_(AudioBackend::makeDefault()) {}

double AudioSystem::now() const {
  return world_->time().realtimeSinceStartup();
}

void AudioSystem::setListenerVolume(float volume) {
  if (std::isnan(volume)) {
    world_->log().write("The listener volume must be a number; it stays at " +
                        MathUtil::formatFixed(listenerVolume_, 2));
    return;
  }
  listenerVolume_ = MathUtil::clamp01(volume);
  for (const Voice& v : voices_) {
    // The factors are stored separately so that one can change alone: source 0.5, scale 2 and
    // listener 0.5 give 0.5.
    backend_->setVolume(v.id, v.sourceVolume * v.scale * listenerVolume_);
  }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    world_->log().write("An empty audio backend was refused");
    return;
  }
  // The old backend must be told before it is replaced. Sources may still hold the cleared ids,
  // which isPlaying() then reports as false.
  for (const Voice& v : voices_) {
    backend_->stop(v.id);
  }
  voices_.clear();
  backend_ = std::move(backend);
}

void AudioSystem::dropEnded() {
  const double t = now();
  std::erase_if(voices_, [&](const Voice& v) {
    if (t < v.endsAt) {
      return false;
    }
    // The backend is told even though the sound has run out, so that it can free the voice.
    backend_->stop(v.id);
    return true;
  });
}

AudioSystem::VoiceId AudioSystem::start(const Tracked& owner, AudioBackend::Sound sound,
                                        float sourceVolume, float scale) {
  dropEnded();
  // Ids count up from 1 and are not reused, so a source's stale id cannot match a newer voice.
  const VoiceId id = nextVoice_++;
  const double endsAt =
      sound.loop ? std::numeric_limits<double>::infinity() : now() + sound.clip->length();
  voices_.push_back(Voice{id, owner.handleId(), sourceVolume, scale, endsAt});
  sound.volume = sourceVolume * scale * listenerVolume_;
  // The sound carries game time, whereas endsAt uses real time; the two drift apart when the time
  // scale is not 1.
  sound.time = world_->time().timePrecise();
  backend_->play(id, sound);
  return id;
}

void AudioSystem::stop(VoiceId voice) {
  auto it =
      std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
  if (it != voices_.end()) {
    backend_->stop(it->id);
    voices_.erase(it);
  }
}

void AudioSystem::stopAll(const Tracked& owner) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.owner != owner.handleId()) {
      return false;
    }
    backend_->stop(v.id);
    return true;
  });
}

bool AudioSystem::isPlaying(VoiceId voice) const {
  // The clock is checked too, because a voice past its end may still be in the list.
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.id == voice && now() < v.endsAt; });
}

void AudioSystem::setSourceVolume(const Tracked& owner, float volume) {
  for (Voice& v : voices_) {
    if (v.owner == owner.handleId()) {
      // The new volume is stored as well as sent, or the next listener change would bring back the
      // old one.
      v.sourceVolume = volume;
      backend_->setVolume(v.id, volume * v.scale * listenerVolume_);
    }
  }
}

}  // namespace engine
