#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Reading helpers shared by the asset file formats (engine sources only: it shows the JSON
// library). Every failure throws std::runtime_error with a message for the content author.
class AssetFiles {
 public:
  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
  static nlohmann::json readJson(const std::filesystem::path& file);
  // A file named inside an asset file, relative to it and never outside the content folder.
  static std::filesystem::path sibling(const std::filesystem::path& file,
                                       const std::string& relative);
  static float number(const nlohmann::json& object, const char* key);
  static std::vector<float> numbers(const nlohmann::json& value, std::size_t count,
                                    const std::string& what);
};

}  // namespace engine
