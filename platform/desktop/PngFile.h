#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Writes pictures the program takes of itself.
class PngFile {
 public:
  // rgba: width x height x 4 bytes, rows from the top. False when the file cannot be written
  // (only a regular file or /dev/null is), with the reason in `why` when given.
  static bool write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba, std::string* why = nullptr);
};

}  // namespace platform
