#include "platform/headless/NullAudioBackend.h"

namespace engine {

namespace {

// Linked into every program and test, so headless worlds record their sounds by default; the
// desktop program replaces the backend when it finds a device.
const bool kRegistered = [] {
  AudioBackend::setDefaultFactory([] { return std::make_unique<NullAudioBackend>(); });
  return true;
}();

}  // namespace

void NullAudioBackend::play(VoiceId voice, const Sound& sound) {
  plays_.push_back(Play{voice, sound.clip->name(), sound.position, sound.volume, sound.loop,
                        sound.oneShot, sound.time});
  live_[voice] = sound.volume;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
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
