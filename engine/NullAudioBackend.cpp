/*
 * Logs each play in a growing list and keeps the current volume of the live voices in a map,
 * without producing sound.
 */
#include "engine/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::play(VoiceId voice, const Sound& sound) {
  plays_.push_back(Play{voice, sound.clip->name(), sound.position, sound.volume, sound.loop,
                        sound.oneShot, sound.time});
  live_[voice] = sound.volume;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
  // A voice that was never played or has been stopped is ignored, not brought back to life.
  auto it = live_.find(voice);
  if (it != live_.end()) {
    it->second = volume;
  }
}

void NullAudioBackend::stop(VoiceId voice) {
  live_.erase(voice);
}

std::optional<float> NullAudioBackend::volumeOf(VoiceId voice) const {
  auto it = live_.find(voice);
  if (it == live_.end()) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace engine
