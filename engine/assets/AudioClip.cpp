/*
 * Validates the sample layout once, on construction, so that frames() and length() can divide by
 * the channels and frequency.
 */
#include "engine/assets/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Asset(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(std::move(samples)) {
  // Must come before the modulo below, which would divide by zero with no channels.
  if (frequency <= 0 || channels <= 0) {
    throw std::invalid_argument("audio clip \"" + this->name() +
                                "\": frequency and channels must be above 0");
  }
  if (samples_.size() % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument(
        "audio clip \"" + this->name() + "\": " + std::to_string(samples_.size()) +
        " samples do not make whole " + std::to_string(channels) + "-channel frames");
  }
}

float AudioClip::length() const {
  // 66150 frames at 44100 a second give 1.5 seconds; dividing as double keeps large frame counts
  // exact until the final rounding.
  return static_cast<float>(static_cast<double>(frames()) / frequency_);
}

}  // namespace engine
