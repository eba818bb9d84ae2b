#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/math/Vector3.h"

namespace engine {

// What makes sounds heard: the null backend of headless runs and tests, or the desktop
// program's device. The AudioSystem names every voice it starts; a backend need not report
// when a voice ends by itself.
class AudioBackend {
 public:
  using VoiceId = std::uint64_t;

  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    Vector3 position;   // world, metres
    float volume;       // effective: source volume x one-shot scale x listener volume
    float minDistance;  // metres within which the sound is heard at full volume
    bool loop;
    bool oneShot;
    double time;  // seconds of game time at the start
  };

  virtual ~AudioBackend() = default;
  virtual void play(VoiceId voice, const Sound& sound) = 0;
  // The effective volume changed (source or listener volume).
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // Also called for voices that have ended, so that a backend may free them.
  virtual void stop(VoiceId voice) = 0;

  // What every new AudioSystem starts with. The platform linked into the program sets it (the
  // headless platform: its recording null backend); without one, sounds go nowhere.
  using Factory = std::function<std::unique_ptr<AudioBackend>()>;
  static void setDefaultFactory(Factory factory);
  static std::unique_ptr<AudioBackend> makeDefault();
};

}  // namespace engine
