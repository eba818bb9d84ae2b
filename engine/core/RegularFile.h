#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// Reads input files whole, safely against what a path may name: only a regular file is read
// (a folder, a FIFO or a device is refused before anything blocks on it), and only up to a
// size limit, so that no input can hang the program or exhaust its memory.
class RegularFile {
 public:
  // The message names the file and says why it could not be read.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  RegularFile() = delete;

  // The file's bytes; throws Error when it is not a regular file, cannot be opened or read,
  // or holds more than maxBytes.
  static std::string read(const std::filesystem::path& file, std::size_t maxBytes);
};

}  // namespace engine
