#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and records every play, for headless runs and tests. The record grows with
// every play until clear().
class NullAudioBackend : public AudioBackend {
 public:
  struct Play {
    VoiceId voice;
    std::string clip;
    Vector3 position;
    float volume;  // effective, as started
    bool loop;
    bool oneShot;
    double time;  // seconds of game time
  };

  void play(VoiceId voice, const Sound& sound) override;
  void setVolume(VoiceId voice, float volume) override;
  void stop(VoiceId voice) override;

  const std::vector<Play>& plays() const { return plays_; }
  // The current volume of a voice that was started and not stopped since; empty otherwise.
  std::optional<float> volumeOf(VoiceId voice) const;
  void clear() { plays_.clear(); }

 private:
  std::vector<Play> plays_;
  std::map<VoiceId, float> live_;
};

}  // namespace engine
