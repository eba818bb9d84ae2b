#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A content file read as JSON. Messages name the file as `shown` (its path inside the content
// folder) and, for a syntax error, the line the parser stopped on.
class JsonFile {
 public:
  // Throws ContentError when the file cannot be opened or is not valid JSON.
  static nlohmann::json read(const std::filesystem::path& file, const std::string& shown);
};

}  // namespace engine
