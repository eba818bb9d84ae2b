#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Reads input files whole, safely against what a path may name: only a regular file is read
// (a folder, a FIFO or a device is refused before anything blocks on it), and only up to a
// size limit, so that no input can hang the program or exhaust its memory.
class RegularFile {
 public:
  // The message names the file and says why it could not be read; reason() says only why
  // ("is a FIFO, not a file"), for callers that name the file their own way.
  class Error : public std::runtime_error {
   public:
    Error(const std::string& name, const std::string& reason)
        : std::runtime_error(name + ": " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

   private:
    std::string reason_;
  };

  RegularFile() = delete;

  // What a file of this mode is when it is not a regular file ("a FIFO", "a folder"), for
  // messages.
  static std::string kindOf(mode_t mode);

  // The file's bytes; throws Error when it is not a regular file, cannot be opened or read,
  // or holds more than maxBytes.
  static std::string read(const std::filesystem::path& file, std::size_t maxBytes);
  // The same, as bytes.
  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& file,
                                             std::size_t maxBytes);
};

}  // namespace engine
