#include "engine/assets/internal/AssetFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/internal/ContentPath.h"

namespace engine {

std::vector<std::uint8_t> AssetFiles::readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot be opened");
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json AssetFiles::readJson(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = readBytes(file);
  try {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number out of range
    throw std::runtime_error(std::string("not valid JSON: ") + e.what());
  }
}

std::filesystem::path AssetFiles::sibling(const std::filesystem::path& file,
                                          const std::string& relative) {
  const std::optional<std::filesystem::path> p = ContentPath::confine(relative);
  if (!p) {
    throw std::runtime_error("\"" + relative + "\" must name a file beside this one");
  }
  return file.parent_path() / *p;
}

float AssetFiles::number(const nlohmann::json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
    throw std::runtime_error(std::string("needs a number \"") + key + "\"");
  }
  return object[key].get<float>();
}

std::vector<float> AssetFiles::numbers(const nlohmann::json& value, std::size_t count,
                                       const std::string& what) {
  if (!value.is_array() || value.size() != count) {
    throw std::runtime_error(what + " must be an array of " + std::to_string(count) + " numbers");
  }
  std::vector<float> out;
  for (const auto& v : value) {
    if (!v.is_number()) {
      throw std::runtime_error(what + " must be an array of " + std::to_string(count) + " numbers");
    }
    out.push_back(v.get<float>());
  }
  return out;
}

}  // namespace engine
