#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// Writes pictures the program takes of itself.
class PngFile {
 public:
  // rgba: width x height x 4 bytes, rows from the top. False when the file cannot be written.
  static bool write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba);
};

}  // namespace platform
