#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AssetLibrary;

// Reading helpers shared by the asset file formats (engine sources only: it shows the JSON
// library). Every failure throws std::runtime_error with a message for the content author.
class AssetFiles {
 public:
  // The largest file of each kind that is read: more is a mistake or an attack, and is refused
  // before it costs memory.
  static constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxBinaryBytes = std::size_t{64} << 20;

  // Only regular files within the limits are read (see RegularFile).
  // Deeper nesting than any content needs; it would only make recursive walks of the tree (the
  // library's own among them) run out of stack.
  static constexpr int kMaxJsonDepth = 512;

  // The widest and tallest image decoded (a texture's 64 MB of pixels).
  static constexpr int kMaxImageSide = 4096;

  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
  // Checks an image's width and height from its header, before anything is decoded; throws
  // when the header cannot be read (the message names the `kind` expected) or a side lies
  // beyond `maxSide`. Returns the width and height.
  static std::pair<int, int> checkImageHeader(const std::uint8_t* bytes, std::size_t size,
                                              int maxSide, const char* kind = "PNG");
  // Throws std::runtime_error when JSON text nests arrays and objects more than kMaxJsonDepth
  // deep; a single pass, whatever the text holds.
  static void checkJsonDepth(std::string_view text);
  // JSON text with at most kMaxJsonDepth levels of arrays and objects; throws the library's
  // parse errors, and std::runtime_error for deeper nesting.
  static nlohmann::json parseJson(std::string_view text);
  static nlohmann::json readJson(const std::filesystem::path& file);
  // A file named inside an asset file, relative to it and never outside the content folder
  // (neither by its text nor through a link).
  static std::filesystem::path sibling(const std::filesystem::path& file,
                                       const std::string& relative, const AssetLibrary& library);
  // A JSON number as a float: nothing when it is not a number or lies beyond the float range.
  static std::optional<float> toFloat(const nlohmann::json& value);
  // A JSON whole number from `min` to `max`: nothing when it is not one or out of range (the
  // library would wrap it).
  static std::optional<long long> toWhole(const nlohmann::json& value, long long min,
                                          long long max);
  // "a whole number from 0 to 31"
  static std::string wholeRange(long long min, long long max);

  static float number(const nlohmann::json& object, const char* key);
  static std::vector<float> numbers(const nlohmann::json& value, std::size_t count,
                                    const std::string& what);
};

}  // namespace engine
