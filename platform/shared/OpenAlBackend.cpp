/*
 * Gives each playing voice an OpenAL source, fed from buffers that are made once per clip and
 * shared between voices. Opening makes the device and context, which the later calls rely on;
 * playing converts the clip if needed, sets up a source and records it under its voice, so that
 * volume changes and stops can find it. Positions and directions pass through one conversion into
 * OpenAL's handedness.
 */
#include "platform/shared/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// OpenAL's space is right-handed: the world's forward (+z) is its -z.
void toAl(engine::Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// The sound libraries print their own complaints while they look for a device; those are kept
// off standard error, where the program says in one line what became of the sound.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    // The redirect covers the whole process until the destructor. If either descriptor failed,
    // standard error stays as it was.
    if (saved_ >= 0 && null >= 0) {
      std::fflush(stderr);
      dup2(null, STDERR_FILENO);
    }
    if (null >= 0) {
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      // Flushed before the old descriptor returns, so text buffered meanwhile still goes to
      // /dev/null.
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
  ALCdevice* device = nullptr;
  {
    const QuietStderr quiet;
    device = alcOpenDevice(nullptr);
  }
  if (device == nullptr) {
    error = "no audio device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || !alcMakeContextCurrent(context)) {
    if (context != nullptr) {
      alcDestroyContext(context);
    }
    alcCloseDevice(device);
    error = "the audio device gave no context";
    return nullptr;
  }
  // Full volume within the reference (minimum) distance, then falling off as 1 / distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before buffers, since OpenAL refuses to delete a buffer a source still uses, and
  // both need the context current; the context is released before it is destroyed, and the device
  // closes last.
  for (const auto& [voice, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (const auto& [clip, buffer] : buffers_) {
    alDeleteBuffers(1, &buffer.id);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
    return it->second.id;
  }
  // Mono, so that OpenAL places the sound: the channels of each frame are averaged.
  const auto channels = static_cast<std::size_t>(clip->channels());
  std::vector<std::int16_t> pcm(clip->frames());
  for (std::size_t f = 0; f < pcm.size(); ++f) {
    float sum = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      sum += clip->samples()[f * channels + c];
    }
    // Stereo samples 0.5 and -0.25 average 0.125, which times 32767 is 4095.875, stored as 4096.
    // The clamp keeps louder samples from overflowing 16 bits.
    pcm[f] = static_cast<std::int16_t>(
        std::lround(std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f) * 32767.0f));
  }
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  buffers_[clip.get()] = {clip, id};
  return id;
}

void OpenAlBackend::play(VoiceId voice, const Sound& sound) {
  if (!sound.clip || sound.clip->frames() == 0) {
    return;
  }
  // Frees the voice's previous source; overwriting its entry below would otherwise leak it.
  stop(voice);
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    return;  // out of sources: this sound is not heard
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(sound.clip)));
  ALfloat p[3];
  toAl(sound.position, p);
  alSourcefv(source, AL_POSITION, p);
  // The reference distance sets where fading starts: with 2, a sound 4 units away plays at half
  // gain. The floor keeps it above zero.
  alSourcef(source, AL_REFERENCE_DISTANCE, std::max(sound.minDistance, 0.01f));
  alSourcef(source, AL_GAIN, std::max(sound.volume, 0.0f));
  alSourcei(source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  // The entry stays after the sound ends by itself; its source is freed by stop() or the
  // destructor.
  sources_[voice] = source;
}

void OpenAlBackend::setVolume(VoiceId voice, float volume) {
  if (auto it = sources_.find(voice); it != sources_.end()) {
    alSourcef(it->second, AL_GAIN, std::max(volume, 0.0f));
  }
}

void OpenAlBackend::stop(VoiceId voice) {
  if (auto it = sources_.find(voice); it != sources_.end()) {
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
  }
}

void OpenAlBackend::setListener(engine::Vector3 position, engine::Quaternion rotation) {
  ALfloat p[3];
  toAl(position, p);
  alListenerfv(AL_POSITION, p);
  ALfloat orientation[6];
  // OpenAL takes the facing and up vectors as six floats in that order. Without rotation they are
  // (0, 0, -1) and (0, 1, 0), z being negated.
  toAl(rotation * engine::Vector3::forward(), orientation);
  toAl(rotation * engine::Vector3::up(), orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace platform
