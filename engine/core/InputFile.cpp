/*
 * Loads a regular file whole, as text or as bytes, under a byte limit. Both readers share readAll,
 * which opens the file, checks its type and size, then reads until the end is reported. The buffer
 * is returned only after that point, so a caller gets the complete content or an exception, not a
 * partial result.
 */
#include "engine/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace engine {
namespace {

// Closes the descriptor when the scope ends, by a throw as well. Copying is deleted because two
// owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "is a folder, not a file";
  }
  if (S_ISFIFO(mode)) {
    return "is a pipe, not a regular file";
  }
  if (S_ISSOCK(mode)) {
    return "is a socket, not a regular file";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "is a device, not a regular file";
  }
  return "is not a regular file";
}

template <class Buffer>
Buffer readAll(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; the type check below
  // then refuses it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    throw InputFile::Error(std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so type and size belong to the file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) {
    throw InputFile::Error(std::string("cannot be read: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    throw InputFile::Error(kindOf(info.st_mode));
  }
  const std::string tooLarge = "is larger than " + InputFile::sizeText(maxBytes);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    throw InputFile::Error(tooLarge);
  }
  Buffer out;
  try {
    // The reported size is only a starting point. With 100 bytes and a limit of 1000, the first
    // read fills the buffer, it grows to 1001, the next read returns 0 and the final resize cuts
    // it back to 100.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
      if (used == out.size()) {
        // The file may have grown since fstat: read on, one byte past the limit at most.
        if (out.size() > maxBytes) {
          throw InputFile::Error(tooLarge);
        }
        out.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, out.size() * 2)));
      }
      const ssize_t n = ::read(fd.get(), out.data() + used, out.size() - used);
      if (n < 0) {
        // A signal interrupted the read before it delivered data; used is unchanged, so the same
        // request is repeated.
        if (errno == EINTR) {
          continue;
        }
        throw InputFile::Error(std::string("cannot be read: ") + std::strerror(errno));
      }
      if (n == 0) {
        break;
      }
      used += static_cast<std::size_t>(n);
    }
    if (used > maxBytes) {
      throw InputFile::Error(tooLarge);
    }
    out.resize(used);
  } catch (const std::bad_alloc&) {
    throw InputFile::Error("is too large to hold in memory");
  }
  return out;
}

}  // namespace

std::string InputFile::readText(const std::filesystem::path& file, std::size_t maxBytes) {
  return readAll<std::string>(file, maxBytes);
}

std::vector<std::uint8_t> InputFile::readBytes(const std::filesystem::path& file,
                                               std::size_t maxBytes) {
  return readAll<std::vector<std::uint8_t>>(file, maxBytes);
}

std::string InputFile::sizeText(std::size_t bytes) {
  constexpr std::size_t kKilo = 1024;
  // A larger unit is used only when it divides evenly, so no limit is shown rounded: 1048576 gives
  // "1 MB", but 1536 stays "1536 bytes".
  if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) {
    return std::to_string(bytes / (kKilo * kKilo)) + " MB";
  }
  if (bytes >= kKilo && bytes % kKilo == 0) {
    return std::to_string(bytes / kKilo) + " kB";
  }
  return std::to_string(bytes) + " bytes";
}

}  // namespace engine
