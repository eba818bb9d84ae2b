#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Tracked.h"
#include "engine/scene/World.h"

namespace engine {

// The world's sound: the backend that makes it heard, the listener volume over everything, and
// the voices that audio sources start. Voices run on real time, so a time scale of 0 does not
// hold them: a voice that does not loop plays for its clip's length from its start.
class AudioSystem : public EngineSystem {
 public:
  using VoiceId = AudioBackend::VoiceId;  // 0 names no voice

  // The world's audio system; the first call adds it, with the default backend.
  static AudioSystem& of(World& world);
  explicit AudioSystem(World& world);

  float listenerVolume() const { return listenerVolume_; }
  // 0..1 (clamped), applied at once to what plays as well; a value that is not a number is
  // refused with a log line.
  void setListenerVolume(float volume);

  AudioBackend& backend() { return *backend_; }
  // Voices of the old backend are stopped there and forgotten.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  // For AudioSource. The system fills in the sound's volume (source volume x scale x listener
  // volume) and time.
  VoiceId start(const Tracked& owner, AudioBackend::Sound sound, float sourceVolume, float scale);
  void stop(VoiceId voice);
  void stopAll(const Tracked& owner);
  bool isPlaying(VoiceId voice) const;
  void setSourceVolume(const Tracked& owner, float volume);

 private:
  struct Voice {
    VoiceId id;
    HandleId owner;
    float sourceVolume;
    float scale;
    double endsAt;  // real seconds since start-up
  };

  double now() const;
  void dropEnded();

  World* world_;
  float listenerVolume_ = 1;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
