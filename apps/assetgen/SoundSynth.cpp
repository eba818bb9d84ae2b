/*
 * Computes short sound effects from sines, noise and fading curves, and saves them as 16-bit mono
 * WAV files. Each effect fills a buffer of float samples, nominally between -1 and 1; wav turns a
 * buffer into the bytes of a file, and writeAll does so for the whole list. The noise seeds are
 * fixed, so repeated runs give the same hiss.
 */
#include "apps/assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr float kTau = 6.2831853f;

// A deterministic noise source (a linear congruential generator is plenty for a hiss).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float next() {
    // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus.
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in such a generator. The 24 left fit a float
    // exactly, and dividing by 2^23 gives 0 to just under 2, hence -1 to just under 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

std::vector<float> frames(float seconds) {
  // The cast rounds down to whole samples.
  return std::vector<float>(static_cast<std::size_t>(seconds * SoundSynth::kRate));
}

float timeOf(std::size_t i) {
  return static_cast<float>(i) / SoundSynth::kRate;
}

// The string snapping back: a plucked tone that dies away, with a breath of noise.
std::vector<float> bowRelease() {
  std::vector<float> s = frames(0.35f);
  Noise noise(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    // The fade leaves about 1.5% of the level at the end (e to the -4.2), so the cut is hardly
    // heard.
    s[i] = std::exp(-12.0f * t) * (0.6f * std::sin(kTau * 220.0f * t) + 0.2f * noise.next());
  }
  return s;
}

// A falling cry: a sweep from 900 Hz down to 300 Hz.
std::vector<float> deerDeathCry() {
  std::vector<float> s = frames(0.8f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    // The phase is summed step by step because the pitch changes; the sine of pitch times t would
    // fall twice as fast. At 0.8 s the pitch is 900 - 600 = 300.
    phase += kTau * (900.0f - 750.0f * t) / SoundSynth::kRate;
    // The rising factor reaches 1 after 0.1 s and avoids a click at the start.
    s[i] = 0.5f * std::sin(phase) * std::min(1.0f, 10.0f * t) * std::exp(-2.0f * t);
  }
  return s;
}

// A short burst of breath.
std::vector<float> deerSnort() {
  std::vector<float> s = frames(0.25f);
  Noise noise(2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    // Over 0.25 s this sine makes one half wave, so the burst starts and ends at silence.
    s[i] = 0.5f * noise.next() * std::sin(kTau * 2.0f * t);
  }
  return s;
}

// Four knocks, as hooves on hard ground.
std::vector<float> hoofSteps() {
  std::vector<float> s = frames(1.0f);
  Noise noise(3);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Time starts again every 0.25 s, which repeats the knock; the noise runs on, so no two are
    // quite alike.
    const float t = std::fmod(timeOf(i), 0.25f);
    s[i] = 0.6f * std::exp(-60.0f * t) * (std::sin(kTau * 120.0f * t) + 0.3f * noise.next());
  }
  return s;
}

// A low rumble that swells and fades.
std::vector<float> wolfGrowl() {
  std::vector<float> s = frames(0.9f);
  Noise noise(4);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    // Half a sine wave over the 0.9 s: zero at both ends, full in the middle.
    const float envelope = std::sin(kTau * 0.5f * t / 0.9f);
    s[i] = 0.5f * envelope *
           (std::sin(kTau * 90.0f * t) * (0.7f + 0.3f * std::sin(kTau * 23.0f * t)) +
            0.15f * noise.next());
  }
  return s;
}

// A menu button's click: a bright tick that is over in a few hundredths of a second.
std::vector<float> buttonClick() {
  std::vector<float> s = frames(0.06f);
  Noise noise(5);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    s[i] = 0.7f * std::exp(-90.0f * t) * (std::sin(kTau * 1800.0f * t) + 0.2f * noise.next());
  }
  return s;
}

// Appends the lowest byte first, as WAV requires on any machine: 0x1234 in two bytes becomes 34
// 12.
void le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xffu));
  }
}

}  // namespace

std::vector<SoundSynth::Sound> SoundSynth::all() {
  return {{"bowRelease", bowRelease()},     {"buttonClick", buttonClick()},
          {"deerDeathCry", deerDeathCry()}, {"deerSnort", deerSnort()},
          {"hoofSteps", hoofSteps()},       {"wolfGrowl", wolfGrowl()}};
}

std::vector<std::uint8_t> SoundSynth::wav(const std::vector<float>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(t[i]));
    }
  };
  tag("RIFF");
  // The size counts what follows this field: 36 more header bytes and the samples.
  le(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  le(out, 16, 4);
  le(out, 1, 2);  // PCM
  le(out, 1, 2);  // mono
  le(out, kRate, 4);
  // Bytes per second, then bytes per frame: one channel of two bytes.
  le(out, kRate * 2, 4);
  le(out, 2, 2);
  le(out, 16, 2);
  tag("data");
  le(out, dataBytes, 4);
  for (float v : samples) {
    // Without the clamp a louder sample would not fit 16 bits and would wrap to the opposite sign.
    const float clamped = std::clamp(v, -1.0f, 1.0f);
    // Going through the unsigned type keeps the bit pattern of negative values: -1.0 gives -32767,
    // or 0x8001, stored as 01 80.
    le(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))),
       2);
  }
  return out;
}

bool SoundSynth::writeAll(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const Sound& sound : all()) {
    const auto file = folder / (sound.name + ".wav");
    const std::vector<std::uint8_t> bytes = wav(sound.samples);
    // Binary mode matters here: newline translation would insert bytes among the samples.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
