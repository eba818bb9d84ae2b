// WAV files (PCM 8, 16, 24 or 32 bit, or 32-bit float) become AudioClips.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

// Builds the value byte by byte, so neither the host's byte order nor alignment matters: 44 AC 00
// 00 in hex gives 44100. Each byte is widened first so that the top one is not shifted into an
// int's sign bit.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The larger files a sound would be are refused before they are read: 32 MB is three minutes of
// 16-bit stereo at 44.1 kHz.
constexpr std::size_t kMaxWavBytes = std::size_t{32} << 20;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 384000;

// What the chunks of a WAV file say, and where its samples are.
struct Wav {
  // Zero or null means the chunk has not been seen, which readHeader tests at its end. data points
  // into the file's bytes and must not outlive that vector.
  int format = 0;
  int channels = 0;
  std::uint32_t frequency = 0;
  int bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  bool ieeeFloat = false;
};

// Reads and checks the header; the samples stay as they are.
Wav readHeader(const std::vector<std::uint8_t>& b) {
  // The RIFF size field in bytes 4 to 7 is not used; the bounds come from the bytes actually read.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    throw std::runtime_error("not a WAV file");
  }
  Wav w;
  // Chunks may come in any order and unknown ones are skipped; if one repeats, the later wins.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(&b[at + 4]);
    const std::size_t body = at + 8;
    // The loop condition guarantees body is within the file, so this subtraction cannot wrap,
    // whatever size claims.
    if (size > b.size() - body) {
      throw std::runtime_error("a chunk runs past the end of the file");
    }
    // A format chunk under 16 bytes lacks the bit depth and is passed over, so the file is then
    // refused for having no format.
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      w.format = le16(&b[body]);
      w.channels = le16(&b[body + 2]);
      w.frequency = le32(&b[body + 4]);
      w.bits = le16(&b[body + 14]);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      w.data = &b[body];
      w.dataSize = size;
    }
    // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26, after one byte of padding.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (w.data == nullptr || w.format == 0 || w.channels <= 0 || w.frequency == 0) {
    throw std::runtime_error("the WAV file has no sound data or no format");
  }
  if (w.channels > kMaxChannels) {
    throw std::runtime_error("the WAV file has " + std::to_string(w.channels) +
                             " channels; sounds have at most " + std::to_string(kMaxChannels));
  }
  // This limit also keeps the frequency within int for the cast in loadWav.
  if (w.frequency > kMaxFrequency) {
    throw std::runtime_error("the WAV file plays " + std::to_string(w.frequency) +
                             " samples a second; sounds have at most " +
                             std::to_string(kMaxFrequency));
  }
  // Format 1 is integer PCM and 3 is IEEE float. The accepted depths are whole bytes, so the
  // sample size in loadWav is not zero.
  const bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  w.ieeeFloat = w.format == 3 && w.bits == 32;
  if (!pcm && !w.ieeeFloat) {
    throw std::runtime_error("only PCM and 32-bit float WAV files are read");
  }
  return w;
}

std::vector<std::uint8_t> readWavFile(const std::filesystem::path& file) {
  return RegularFile::readBytes(file, kMaxWavBytes);
}

std::shared_ptr<const Asset> loadWav(const std::string& name, const std::filesystem::path& file,
                                     AssetLibrary& /*library*/) {
  const std::vector<std::uint8_t> b = readWavFile(file);
  const Wav w = readHeader(b);
  const std::size_t bytesPerSample = static_cast<std::size_t>(w.bits / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(w.channels);
  // Rounds down to whole frames, which AudioClip insists on: 4002 bytes of 16-bit stereo make 1000
  // frames, so 2000 samples, and the last 2 bytes are dropped.
  const std::size_t count = w.dataSize / frameBytes * static_cast<std::size_t>(w.channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = w.data + i * bytesPerSample;
    if (w.ieeeFloat) {
      const std::uint32_t raw = le32(s);
      float f;
      // Copies the bit pattern; a cast would convert the integer's value instead.
      std::memcpy(&f, &raw, sizeof f);
      samples[i] = f;
    } else if (w.bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
      samples[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
    } else if (w.bits == 16) {
      samples[i] = static_cast<float>(static_cast<std::int16_t>(le16(s))) / 32768.0f;
    } else if (w.bits == 24) {
      // The three bytes go into the top of the word so that the shift back down carries the sign:
      // FF FF FF becomes -256, then -1.
      const std::int32_t v = static_cast<std::int32_t>(
          (std::uint32_t{s[0]} << 8 | std::uint32_t{s[1]} << 16 | std::uint32_t{s[2]} << 24));
      samples[i] = static_cast<float>(v >> 8) / 8388608.0f;
    } else {
      samples[i] = static_cast<float>(static_cast<std::int32_t>(le32(s))) / 2147483648.0f;
    }
  }
  return std::make_shared<const AudioClip>(name, static_cast<int>(w.frequency), w.channels,
                                           std::move(samples));
}

// Reads the whole file but converts no samples, so a bad header or an oversized file is found
// without building a clip.
void checkWav(const std::filesystem::path& file) {
  readHeader(readWavFile(file));
}

const bool kRegistered = AssetLibrary::registerKind(".wav", loadWav, checkWav);

}  // namespace
}  // namespace engine
