#include "engine/audio/AudioBackend.h"

#include <utility>

namespace engine {

namespace {

// Plays nothing, for a program that links no platform backend.
class SilentBackend : public AudioBackend {
 public:
  void play(VoiceId /*voice*/, const Sound& /*sound*/) override {}
  void setVolume(VoiceId /*voice*/, float /*volume*/) override {}
  void stop(VoiceId /*voice*/) override {}
};

AudioBackend::Factory& defaultFactory() {
  static AudioBackend::Factory factory;
  return factory;
}

}  // namespace

void AudioBackend::setDefaultFactory(Factory factory) {
  defaultFactory() = std::move(factory);
}

std::unique_ptr<AudioBackend> AudioBackend::makeDefault() {
  if (const Factory& make = defaultFactory()) {
    if (auto backend = make()) {
      return backend;
    }
  }
  return std::make_unique<SilentBackend>();
}

}  // namespace engine
