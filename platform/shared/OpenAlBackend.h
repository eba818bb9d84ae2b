#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/math/Quaternion.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

// Plays the game's sounds through OpenAL (OpenAL Soft on the system's audio device on the
// desktop, emscripten's OpenAL on Web Audio in the browser): every voice a source at its
// position, heard at full volume within its minimum distance and fading with distance beyond
// it, as heard from the listener (the main camera).
class OpenAlBackend : public engine::AudioBackend {
 public:
  // Empty, with the reason, when there is no device.
  static std::unique_ptr<OpenAlBackend> open(std::string& error);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  void play(VoiceId voice, const Sound& sound) override;
  void setVolume(VoiceId voice, float volume) override;
  void stop(VoiceId voice) override;

  // Where the listener stands and faces, in the world's left-handed space.
  void setListener(engine::Vector3 position, engine::Quaternion rotation);
  std::size_t voiceCount() const { return sources_.size(); }

 private:
  OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context);
  unsigned bufferFor(const std::shared_ptr<const engine::AudioClip>& clip);

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  // Each clip's samples, uploaded once; the clip is kept so that its address names it.
  struct Buffer {
    std::shared_ptr<const engine::AudioClip> clip;
    unsigned id;
  };
  std::map<const engine::AudioClip*, Buffer> buffers_;
  std::map<VoiceId, unsigned> sources_;
};

}  // namespace platform
