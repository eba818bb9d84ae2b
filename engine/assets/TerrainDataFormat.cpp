// NAME.terrain.json files become TerrainData:
//   {"size": [width, maxHeight, length], "heightMap": "hills.height.png"}
// or with the heights written out, row by row from the terrain's near edge:
//   {"size": [...], "resolution": 3, "heights": [0, 0.1, 0, ...]}
// A height map is a square grey PNG (8 or 16 bit); black is height 0, white maxHeight. A
// terrain has a resolution of 2 to 4097 samples a side.
#include <stb_image.h>

#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/TerrainData.h"
#include "engine/assets/internal/AssetFiles.h"

namespace engine {
namespace {

using nlohmann::json;

// It is one more than a power of two because samples stand on cell corners: n cells a side need n
// + 1 samples.
constexpr int kMaxResolution = 4097;  // a 4096-cell square and its far edge

// The suffix registered below leads here. Each problem found here is thrown as std::runtime_error
// with a message about the content, and the TerrainData is built only once the size, resolution
// and heights have been read.
std::shared_ptr<const Asset> loadTerrain(const std::string& name, const std::filesystem::path& file,
                                         AssetLibrary& library) {
  const json t = AssetFiles::readJson(file);
  if (!t.is_object() || !t.contains("size")) {
    throw std::runtime_error("needs \"size\": [width, maxHeight, length]");
  }
  // numbers() returns exactly three values or throws, which is what lets the end of this function
  // index size[0] to size[2] without a check.
  const std::vector<float> size = AssetFiles::numbers(t["size"], 3, "\"size\"");
  int resolution = 0;
  std::vector<float> heights;
  // A height map takes precedence: when it is present, "resolution" and "heights" are not looked
  // at.
  if (t.contains("heightMap")) {
    if (!t["heightMap"].is_string()) {
      throw std::runtime_error("\"heightMap\" names a PNG file beside this one");
    }
    const std::string map = t["heightMap"].get<std::string>();
    // This stays outside the try block because sibling() already puts the map's name into its
    // messages.
    const std::filesystem::path mapFile = AssetFiles::sibling(file, map, library);
    std::vector<std::uint8_t> bytes;
    try {
      bytes = AssetFiles::readBytes(mapFile);
      // The header is checked before decoding, so an oversized image is refused before its pixels
      // take memory. It also ensures that the byte count fits the int cast below.
      AssetFiles::checkImageHeader(bytes.data(), bytes.size(), kMaxResolution);
    } catch (const std::exception& e) {
      throw std::runtime_error("the height map \"" + map + "\": " + e.what());
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 1 asks for a single grey channel whatever the file holds. The deleter releases the
    // pixels on the throwing paths too.
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(
        stbi_load_16_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels,
                                 1),
        stbi_image_free);
    if (!pixels) {
      throw std::runtime_error(std::string("the height map is not a readable PNG: ") +
                               stbi_failure_reason());
    }
    if (w != h) {
      throw std::runtime_error("the height map must be square");
    }
    resolution = w;
    heights.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < heights.size(); ++i) {
      // stb_image widens 8-bit samples by repeating the byte, so both depths share one divisor:
      // 8-bit 128 becomes 32896, giving about 0.502, and 255 becomes 65535, giving 1.
      heights[i] = static_cast<float>(pixels.get()[i]) / 65535.0f;
    }
  } else {
    if (!t.contains("resolution") || !t.contains("heights") || !t["heights"].is_array()) {
      throw std::runtime_error("needs a \"heightMap\", or a \"resolution\" and \"heights\"");
    }
    const auto r = AssetFiles::toWhole(t["resolution"], 2, kMaxResolution);
    if (!r) {
      throw std::runtime_error("\"resolution\" must be " +
                               AssetFiles::wholeRange(2, kMaxResolution) + ", not " +
                               t["resolution"].dump());
    }
    resolution = static_cast<int>(*r);
    for (const json& v : t["heights"]) {
      const std::optional<float> h = AssetFiles::toFloat(v);
      if (!h) {
        throw std::runtime_error("\"heights\" must hold numbers from 0 to 1");
      }
      heights.push_back(*h);
    }
  }
  return std::make_shared<const TerrainData>(name, resolution, std::move(heights),
                                             Vector3{size[0], size[1], size[2]});
}

// The initialiser exists for its side effect, registering the loader; the constant itself is not
// read here.
const bool kRegistered = AssetLibrary::registerKind(".terrain.json", loadTerrain);

}  // namespace
}  // namespace engine
