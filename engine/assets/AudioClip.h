#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A sound: interleaved samples in -1..1, `channels` per frame, `frequency` frames a second.
class AudioClip : public Asset {
 public:
  // Throws std::invalid_argument when frequency or channels is not positive, or when the
  // samples do not fill whole frames.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

  int frequency() const { return frequency_; }  // frames per second
  int channels() const { return channels_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  float length() const;  // seconds

 private:
  int frequency_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine
