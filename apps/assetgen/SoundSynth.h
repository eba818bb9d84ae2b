#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Makes the game's sounds from code: each is a short mono 16-bit WAV built from tones,
// sweeps, plucked strings and seeded noise, the same bytes on every build.
class SoundSynth {
 public:
  static constexpr int kRate = 11025;  // frames per second

  struct Sound {
    std::string name;  // the asset name; the file is NAME.wav
    std::vector<float> samples;
    bool loop = false;  // played round and round: its end runs on into its start
  };

  static std::vector<Sound> all();
  static std::vector<std::uint8_t> wav(const std::vector<float>& samples);
  // Writes every sound into folder; false (with the reason in `error`) when a file fails.
  static bool writeAll(const std::filesystem::path& folder, std::string& error);
};
