/*
 * Reads a regular file whole, into a string or a byte vector, through one template that both
 * public readers share. It checks type and size on the opened descriptor, then reads until the
 * system reports the end, because the size from fstat() is only a starting guess. Failed system
 * calls and refused files leave as an Error carrying the quoted path and the reason.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace engine {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // Not copyable, as two owners would close the same descriptor number twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

template <class Buffer>
Buffer readAll(const std::filesystem::path& file, std::size_t maxBytes) {
  using Error = RegularFile::Error;
  const std::string name = "\"" + file.string() + "\"";
  auto fail = [&](const std::string& why) { return Error(name, why); };
  // Non-blocking, so that opening a FIFO with no writer returns at once; the type is checked
  // on the opened file itself, so it cannot change between the check and the read.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    throw fail(std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    throw fail(std::string("cannot be read: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    throw fail("is " + RegularFile::kindOf(info.st_mode) + ", not a file");
  }
  const std::string tooLarge = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
  // Tested before the buffer is sized, so an oversized file costs no allocation.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    throw fail(tooLarge);
  }
  Buffer bytes;
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    throw fail("is too large to hold in memory");
  }
  // The file may grow while it is read: read until its end, never past the limit.
  std::size_t used = 0;
  for (;;) {
    // A full buffer does not prove the end was reached, so it grows and reads again until read()
    // returns 0. An empty file also starts here, with a buffer of size 0.
    if (used == bytes.size()) {
      if (bytes.size() > maxBytes) {
        throw fail(tooLarge);
      }
      // The buffer may reach one byte past the limit; filling that byte proves the file is too
      // long. With a limit of 10000, a 6000-byte buffer grows to min(10001, 12000) = 10001.
      bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, bytes.size() * 2)));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes) {
    throw fail(tooLarge);
  }
  // Drops the unused tail: a 6000-byte file read into that grown buffer is cut back to 6000.
  bytes.resize(used);
  return bytes;
}

}  // namespace

std::string RegularFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
  return readAll<std::string>(file, maxBytes);
}

std::vector<std::uint8_t> RegularFile::readBytes(const std::filesystem::path& file,
                                                 std::size_t maxBytes) {
  return readAll<std::vector<std::uint8_t>>(file, maxBytes);
}

// Callers test S_ISREG first, since a regular file's mode would also fall through to the last
// text.
std::string RegularFile::kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return "not a regular file";
}

}  // namespace engine
