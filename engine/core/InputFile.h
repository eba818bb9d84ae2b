#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Reads a whole input file that something outside the program wrote (content, scripts,
// configuration). Only a regular file is read: a folder, a FIFO or a device is refused without
// waiting on it; a file longer than `maxBytes` is refused rather than read to the end.
class InputFile {
 public:
  // Why a file was not read. The message does not name the file ("is a folder", "is larger
  // than 16 MB"); callers put the name they show in front of it.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static std::string readText(const std::filesystem::path& file, std::size_t maxBytes);
  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& file,
                                             std::size_t maxBytes);

  // "16 MB", "512 kB", "100 bytes": how a limit reads in a message.
  static std::string sizeText(std::size_t bytes);
};

}  // namespace engine
