#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/RegularFile.h"

namespace engine {

// A file the program writes (its log, a picture), safely against what the path may name: only
// a regular file is written, or /dev/null, /dev/stdout and /dev/stderr; a FIFO, a folder or
// another device is refused when it is opened, before anything can block on it. Every write is
// made at once and checked, so that a full disk is seen at the first line it refuses.
class OutputFile {
 public:
  // The message names the file and says why; reason() says only why.
  using Error = RegularFile::Error;

  // Opens the file, creating it; `empty` empties a regular file that holds something. Throws
  // Error when the path names something else or cannot be opened.
  static OutputFile open(const std::filesystem::path& file, bool empty = true);
  // Throws Error when the file could not be opened for writing; changes nothing (a file that
  // is not there is not made).
  static void check(const std::filesystem::path& file);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Writes every byte; throws Error with the system's reason ("No space left on device") when
  // it cannot.
  void write(std::string_view bytes);
  // Closes the file; throws Error when the system reports that what was written is lost.
  void close();

 private:
  OutputFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  static OutputFile open(const std::filesystem::path& file, bool empty, bool create);

  int fd_ = -1;
  std::string name_;
};

}  // namespace engine
