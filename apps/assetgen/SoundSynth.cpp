#include "apps/assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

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

// Peaks scaled to `peak`, so that every clip keeps the same headroom below full scale.
void normalise(std::vector<float>& s, float peak) {
  float loudest = 0;
  for (float v : s) {
    loudest = std::max(loudest, std::abs(v));
  }
  if (loudest > 0) {
    for (float& v : s) {
      v *= peak / loudest;
    }
  }
}

// A loop made of `bed` (one fade longer than the loop): its tail is faded into its head, so that
// the last sample runs on into the first without a click.
std::vector<float> seamless(std::vector<float> bed, std::size_t fade) {
  const std::size_t n = bed.size() - fade;
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    bed[i] = bed[i] * w + bed[n + i] * (1.0f - w);
  }
  bed.resize(n);
  return bed;
}

// Adds `voice` into a loop at `start`, wrapping what runs past the end round to the head.
void addLooped(std::vector<float>& loop, std::size_t start, const std::vector<float>& voice) {
  for (std::size_t i = 0; i < voice.size(); ++i) {
    loop[(start + i) % loop.size()] += voice[i];
  }
}

// A one-pole low-pass filter: cutoff in Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff)
      : a_(1.0f - std::exp(-kTau * cutoff / static_cast<float>(SoundSynth::kRate))) {}
  float next(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }

 private:
  float a_;
  float y_ = 0;
};

std::size_t at(float seconds) {
  return static_cast<std::size_t>(seconds * SoundSynth::kRate);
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

// ---- the living world: loops for the ground and the menus, steps, the bow, the animals' calls

// Wind over open ground: low, soft noise that rises and falls in slow gusts.
std::vector<float> windLoop() {
  const float seconds = 4.0f;
  std::vector<float> s = frames(seconds + 0.5f);
  Noise noise(11);
  LowPass low(220.0f);
  LowPass lower(140.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float gust = 0.55f + 0.3f * std::sin(kTau * t / seconds) +
                       0.15f * std::sin(kTau * 3.0f * t / seconds + 1.0f);
    s[i] = gust * lower.next(low.next(noise.next()));
  }
  s = seamless(std::move(s), at(0.5f));
  normalise(s, 0.6f);
  return s;
}

// A bird's phrase: a few quick chirps, each a bright sweep with a warble.
std::vector<float> chirps(Noise& noise, int count, float pitch) {
  std::vector<float> phrase = frames(0.13f * static_cast<float>(count));
  float phase = 0;
  for (int c = 0; c < count; ++c) {
    const float length = 0.07f + 0.03f * (noise.next() + 1.0f);
    const float rise = 600.0f + 300.0f * noise.next();
    const std::size_t start = at(0.13f * static_cast<float>(c));
    for (std::size_t i = 0; i < at(length) && start + i < phrase.size(); ++i) {
      const float t = timeOf(i);
      const float f = pitch + rise * t / length + 120.0f * std::sin(kTau * 38.0f * t);
      phase += kTau * f / SoundSynth::kRate;
      phrase[start + i] = std::sin(kTau * 0.5f * t / length) * std::sin(phase);
    }
  }
  return phrase;
}

// Birds in the trees: phrases from two or three birds, now near, now farther off, at `times`
// (seconds into a loop of `seconds`).
std::vector<float> birds(float seconds, std::uint32_t seed, const std::vector<float>& times,
                         float lowest) {
  std::vector<float> s = frames(seconds);
  Noise noise(seed);
  for (std::size_t k = 0; k < times.size(); ++k) {
    const float pitch = lowest * (1.0f + 0.25f * static_cast<float>(k % 3));
    const float near = (k % 2 == 0) ? 1.0f : 0.45f;
    std::vector<float> phrase = chirps(noise, 2 + static_cast<int>(k % 3), pitch);
    for (float& v : phrase) {
      v *= near;
    }
    addLooped(s, at(times[k]), phrase);
  }
  normalise(s, 0.5f);
  return s;
}

// Two flocks of different lengths, so that two trees never sing in step.
std::vector<float> birdsLoop() {
  return birds(5.0f, 12, {0.1f, 0.9f, 1.6f, 2.5f, 3.1f, 3.9f, 4.4f}, 2300.0f);
}

std::vector<float> birdsLoop2() {
  return birds(6.5f, 23, {0.4f, 1.5f, 2.1f, 3.6f, 4.8f, 5.5f}, 2000.0f);
}

// Water lapping at a shore: murmuring noise that swells with each small wave, with bubbles.
std::vector<float> waterLoop() {
  const float seconds = 4.0f;
  std::vector<float> s = frames(seconds + 0.5f);
  Noise noise(13);
  LowPass low(500.0f);
  LowPass body(900.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float wave = std::sin(kTau * t / 1.3f);
    const float swell = 0.35f + 0.65f * wave * wave;
    s[i] = swell * (low.next(noise.next()) + 0.3f * body.next(noise.next()));
  }
  s = seamless(std::move(s), at(0.5f));
  normalise(s, 0.4f);
  const float bubbles[] = {0.3f, 0.85f, 1.4f, 2.2f, 2.6f, 3.3f, 3.7f};
  for (float when : bubbles) {
    std::vector<float> bubble = frames(0.06f);
    float phase = 0;
    for (std::size_t i = 0; i < bubble.size(); ++i) {
      const float t = timeOf(i);
      phase += kTau * (350.0f + 9000.0f * t) / SoundSynth::kRate;
      bubble[i] = 0.12f * std::exp(-50.0f * t) * std::sin(phase);
    }
    addLooped(s, at(when), bubble);
  }
  normalise(s, 0.55f);
  return s;
}

// Crickets of an evening: two of them, each chirping in short trills of pulses.
std::vector<float> insectsLoop() {
  std::vector<float> s = frames(3.0f);
  struct Cricket {
    float pitch;  // Hz
    float every;  // seconds between trills; divides the loop
    float offset;
    float loudness;
  };
  for (const Cricket& c :
       {Cricket{3700.0f, 0.5f, 0.0f, 1.0f}, Cricket{4200.0f, 0.75f, 0.2f, 0.6f}}) {
    std::vector<float> trill = frames(0.1f);
    for (std::size_t i = 0; i < trill.size(); ++i) {
      const float t = timeOf(i);
      // Pulses of 15 ms every 25 ms, each swelling and fading.
      const float into = std::fmod(t, 0.025f);
      const float pulse = into < 0.015f ? std::sin(kTau * 0.5f * into / 0.015f) : 0.0f;
      trill[i] = c.loudness * pulse * std::sin(kTau * c.pitch * t);
    }
    for (float start = c.offset; start < 3.0f; start += c.every) {
      addLooped(s, at(start), trill);
    }
  }
  normalise(s, 0.45f);
  return s;
}

// One step on grass and earth: a soft thump with a brush of leaves.
std::vector<float> footStep() {
  std::vector<float> s = frames(0.18f);
  Noise noise(14);
  LowPass low(900.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float attack = std::min(1.0f, t / 0.004f);
    s[i] = attack * (std::exp(-28.0f * t) * low.next(noise.next()) * 2.0f +
                     0.5f * std::exp(-45.0f * t) * std::sin(kTau * 75.0f * t) +
                     0.15f * std::exp(-70.0f * t) * noise.next());
  }
  normalise(s, 0.7f);
  return s;
}

// One knock of a hoof on turf, at `pitch` Hz: lower for a heavier animal.
void addKnock(std::vector<float>& s, std::size_t start, float loudness, float pitch, Noise& noise) {
  LowPass low(1400.0f);
  for (std::size_t i = 0; i < at(0.12f) && start + i < s.size(); ++i) {
    const float t = timeOf(i);
    s[start + i] += loudness * (std::exp(-55.0f * t) * std::sin(kTau * pitch * t) +
                                0.6f * std::exp(-90.0f * t) * low.next(noise.next()));
  }
}

// A galloping stride: three hooves close together and the fourth a little behind.
std::vector<float> gallop(float pitch, float quickness, std::uint32_t seed) {
  std::vector<float> s = frames(0.4f);
  Noise noise(seed);
  const float knocks[][2] = {{0.0f, 0.8f}, {0.07f, 0.6f}, {0.13f, 1.0f}, {0.24f, 0.7f}};
  for (const auto& k : knocks) {
    addKnock(s, at(k[0] * quickness), k[1], pitch, noise);
  }
  normalise(s, 0.7f);
  return s;
}

// The horse's stride under the archer.
std::vector<float> hoofBeat() {
  return gallop(140.0f, 1.0f, 15);
}

// A deer's or a stag's bounding stride: lighter, quicker hooves.
std::vector<float> deerTread() {
  return gallop(230.0f, 0.8f, 24);
}

// A wolf's paws at a run: two soft, quick pads.
std::vector<float> pawStep() {
  std::vector<float> s = frames(0.2f);
  Noise noise(16);
  for (float when : {0.0f, 0.08f}) {
    LowPass low(600.0f);
    for (std::size_t i = 0; i < at(0.1f); ++i) {
      const float t = timeOf(i);
      s[at(when) + i] += std::exp(-45.0f * t) *
                         (low.next(noise.next()) * 2.0f + 0.4f * std::sin(kTau * 95.0f * t));
    }
  }
  normalise(s, 0.6f);
  return s;
}

// The bow drawn: the creak of the limbs bending as the string comes back to the cheek.
std::vector<float> bowDraw() {
  std::vector<float> s = frames(0.45f);
  Noise noise(17);
  LowPass low(1200.0f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float grip = std::sin(kTau * 0.5f * t / 0.45f);
    // The wood creaks in small slips that come quicker as it bends.
    phase += kTau * (25.0f + 70.0f * t) / SoundSynth::kRate;
    const float slip = std::pow(0.5f + 0.5f * std::sin(phase), 8.0f);
    s[i] = grip * (0.6f * slip * std::sin(kTau * (170.0f + 60.0f * t) * t) +
                   0.25f * low.next(noise.next()));
  }
  normalise(s, 0.45f);
  return s;
}

// The arrow loosed: the string's twang and the rush of the shaft leaving.
std::vector<float> bowShot() {
  std::vector<float> s = frames(0.5f);
  Noise noise(18);
  LowPass air(2500.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float string =
        std::exp(-14.0f * t) * (std::sin(kTau * 196.0f * t) + 0.5f * std::sin(kTau * 392.0f * t) +
                                0.25f * std::sin(kTau * 590.0f * t));
    const float rush = std::sin(kTau * 0.5f * std::min(t / 0.3f, 1.0f)) * air.next(noise.next());
    s[i] = std::min(1.0f, t / 0.002f) * (string + 0.8f * rush);
  }
  normalise(s, 0.75f);
  return s;
}

// The arrow striking home: a dull thud with the tock of the shaft.
std::vector<float> arrowHit() {
  std::vector<float> s = frames(0.3f);
  Noise noise(19);
  LowPass low(700.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    s[i] = std::exp(-30.0f * t) * std::sin(kTau * 105.0f * t) +
           0.5f * std::exp(-60.0f * t) * std::sin(kTau * 720.0f * t) +
           0.7f * std::exp(-80.0f * t) * low.next(noise.next());
  }
  normalise(s, 0.7f);
  return s;
}

// A voice that glides between pitches: `glide(t)` in Hz over `seconds`, with overtones and a
// breath, swelling in and dying away.
template <typename Glide>
std::vector<float> call(float seconds, std::uint32_t seed, float rough, Glide glide) {
  std::vector<float> s = frames(seconds);
  Noise noise(seed);
  LowPass breath(800.0f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    phase += kTau * glide(t / seconds) / SoundSynth::kRate;
    const float envelope = std::min(1.0f, t / 0.06f) * std::min(1.0f, (seconds - t) / 0.25f);
    const float growl = 1.0f - rough + rough * std::sin(kTau * 31.0f * t);
    s[i] = envelope * (growl * (std::sin(phase) + 0.45f * std::sin(2.0f * phase) +
                                0.2f * std::sin(3.0f * phase)) +
                       0.25f * breath.next(noise.next()));
  }
  normalise(s, 0.7f);
  return s;
}

// A deer startled: a short, high bleat that falls.
std::vector<float> deerCall() {
  return call(0.6f, 20, 0.1f, [](float u) { return 620.0f - 220.0f * u; });
}

// A stag's bellow: low, rough and long.
std::vector<float> stagBellow() {
  return call(1.1f, 21, 0.45f, [](float u) { return 150.0f + 60.0f * std::sin(kTau * 0.5f * u); });
}

// A wolf's howl: rising, holding with a waver, falling away.
std::vector<float> wolfHowl() {
  return call(1.4f, 22, 0.05f, [](float u) {
    return 430.0f + 230.0f * std::sin(kTau * 0.5f * std::min(u * 1.4f, 1.0f)) +
           12.0f * std::sin(kTau * 5.5f * u * 1.4f);
  });
}

// A plucked string (Karplus-Strong): a burst of noise round a delay line that softens each pass.
std::vector<float> pluck(float pitch, float seconds, std::uint32_t seed) {
  std::vector<float> s = frames(seconds);
  Noise noise(seed);
  std::vector<float> line(static_cast<std::size_t>(SoundSynth::kRate / pitch));
  for (float& v : line) {
    v = noise.next();
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t k = i % line.size();
    const float out = line[k];
    line[k] = 0.498f * (out + line[(k + 1) % line.size()]);
    s[i] = out * std::min(1.0f, (seconds - timeOf(i)) / 0.05f);
  }
  return s;
}

// The menus' tune: eight seconds of a plucked air over a soft bass, in A minor at 120 beats a
// minute, that comes round again without a seam.
std::vector<float> menuMusic() {
  std::vector<float> s = frames(8.0f);
  const float a = 220.0f;
  auto note = [a](int semitones) {
    return a * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
  };
  // Half-beat steps of the air; -1 rests.
  const int air[] = {12, -1, 15, 17, 19, -1, 17, 15, 12, -1, 10, 12, 15, -1, -1, -1,
                     12, -1, 15, 17, 19, -1, 22, 19, 17, -1, 15, 17, 12, -1, -1, -1};
  for (std::size_t k = 0; k < std::size(air); ++k) {
    if (air[k] >= 0) {
      std::vector<float> voice = pluck(note(air[k]), 0.9f, 30 + static_cast<std::uint32_t>(k));
      for (float& v : voice) {
        v *= 0.5f;
      }
      addLooped(s, at(0.25f * static_cast<float>(k)), voice);
    }
  }
  // The bass: a root for each bar, A, F, C, G.
  const int bass[] = {-12, -16, -9, -14};
  for (std::size_t bar = 0; bar < std::size(bass); ++bar) {
    std::vector<float> voice = frames(2.0f);
    const float f = note(bass[bar]);
    for (std::size_t i = 0; i < voice.size(); ++i) {
      const float t = timeOf(i);
      voice[i] = 0.35f * std::min(1.0f, t / 0.02f) * std::exp(-1.2f * t) *
                 (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2.0f * f * t));
    }
    addLooped(s, at(2.0f * static_cast<float>(bar)), voice);
  }
  normalise(s, 0.6f);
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
  return {{"bowRelease", bowRelease()},
          {"buttonClick", buttonClick()},
          {"deerDeathCry", deerDeathCry()},
          {"deerSnort", deerSnort()},
          {"hoofSteps", hoofSteps()},
          {"wolfGrowl", wolfGrowl()},
          {"windLoop", windLoop(), true},
          {"birdsLoop", birdsLoop(), true},
          {"birdsLoop2", birdsLoop2(), true},
          {"waterLoop", waterLoop(), true},
          {"insectsLoop", insectsLoop(), true},
          {"menuMusic", menuMusic(), true},
          {"footStep", footStep()},
          {"hoofBeat", hoofBeat()},
          {"deerTread", deerTread()},
          {"pawStep", pawStep()},
          {"bowDraw", bowDraw()},
          {"bowShot", bowShot()},
          {"arrowHit", arrowHit()},
          {"deerCall", deerCall()},
          {"stagBellow", stagBellow()},
          {"wolfHowl", wolfHowl()}};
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
