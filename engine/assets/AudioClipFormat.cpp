// WAV files (PCM 8, 16, 24 or 32 bit, or 32-bit float) become AudioClips.
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/internal/AssetFiles.h"

namespace engine {
namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::shared_ptr<const Asset> loadWav(const std::string& name, const std::filesystem::path& file,
                                     AssetLibrary& /*library*/) {
  const std::vector<std::uint8_t> b = AssetFiles::readBytes(file);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    throw std::runtime_error("not a WAV file");
  }
  int format = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(&b[at + 4]);
    const std::size_t body = at + 8;
    if (size > b.size() - body) {
      throw std::runtime_error("a chunk runs past the end of the file");
    }
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = le16(&b[body]);
      channels = le16(&b[body + 2]);
      frequency = static_cast<int>(le32(&b[body + 4]));
      bits = le16(&b[body + 14]);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = &b[body];
      dataSize = size;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (data == nullptr || format == 0 || channels <= 0 || frequency <= 0) {
    throw std::runtime_error("the WAV file has no sound data or no format");
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool ieeeFloat = format == 3 && bits == 32;
  if (!pcm && !ieeeFloat) {
    throw std::runtime_error("only PCM and 32-bit float WAV files are read");
  }
  const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
  const std::size_t count = dataSize / frameBytes * static_cast<std::size_t>(channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = data + i * bytesPerSample;
    if (ieeeFloat) {
      const std::uint32_t raw = le32(s);
      float f;
      std::memcpy(&f, &raw, sizeof f);
      samples[i] = f;
    } else if (bits == 8) {
      samples[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      samples[i] = static_cast<float>(static_cast<std::int16_t>(le16(s))) / 32768.0f;
    } else if (bits == 24) {
      const std::int32_t v = static_cast<std::int32_t>(
          (std::uint32_t{s[0]} << 8 | std::uint32_t{s[1]} << 16 | std::uint32_t{s[2]} << 24));
      samples[i] = static_cast<float>(v >> 8) / 8388608.0f;
    } else {
      samples[i] = static_cast<float>(static_cast<std::int32_t>(le32(s))) / 2147483648.0f;
    }
  }
  return std::make_shared<const AudioClip>(name, frequency, channels, std::move(samples));
}

const bool kRegistered = AssetLibrary::registerKind(".wav", loadWav);

}  // namespace
}  // namespace engine
