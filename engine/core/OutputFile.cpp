/*
 * Opens a path as an owned descriptor and turns failed system calls into Error. The public open()
 * and check() both go through the three-argument open(), whose create flag decides whether an
 * absent file may be made. An fd_ of -1 means closed or moved from: write() then throws, while
 * close() does nothing. The destructor closes without reporting, so a caller that must learn of a
 * failed close has to call close() itself.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/RegularFile.h"

namespace engine {
namespace {

// Reads errno, so call it before anything else can overwrite the failed call's value.
std::string systemReason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

OutputFile OutputFile::open(const std::filesystem::path& file, bool empty) {
  return open(file, empty, true);
}

OutputFile OutputFile::open(const std::filesystem::path& file, bool empty, bool create) {
  const std::string name = "\"" + file.string() + "\"";
  // The program's own outputs are written through a descriptor of their own.
  if (file == "/dev/stdout" || file == "/dev/stderr") {
    // Duplicates the descriptor as number 3 or higher, so closing this object leaves the program's
    // own stdout or stderr open.
    const int fd = ::fcntl(file == "/dev/stdout" ? 1 : 2, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
      throw Error(name, systemReason("cannot be opened"));
    }
    return OutputFile(fd, name);
  }
  // Non-blocking, so that a FIFO with no reader is refused at once rather than waited on; the
  // type is checked on the opened file itself, so it cannot change between check and write.
  const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0);
  int fd = -1;
  do {
    fd = ::open(file.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw Error(name, errno == ENXIO    ? "is a FIFO, not a file"
                      : errno == EISDIR ? "is a folder, not a file"
                                        : systemReason("cannot be opened"));
  }
  // From here the object owns the descriptor, so each throw below closes it.
  OutputFile out(fd, name);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    throw Error(name, systemReason("cannot be opened"));
  }
  if (!S_ISREG(info.st_mode) && file != "/dev/null") {
    throw Error(name, "is " + RegularFile::kindOf(info.st_mode) + ", not a file");
  }
  // Non-blocking mode was wanted only for the open; it is cleared so that later writes wait
  // instead of failing with EAGAIN.
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    throw Error(name, systemReason("cannot be opened"));
  }
  // Emptying comes after the type check rather than through O_TRUNC in the open flags, so a
  // refused path is left as it was.
  if (empty && S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    throw Error(name, systemReason("cannot be emptied"));
  }
  return out;
}

void OutputFile::check(const std::filesystem::path& file) {
  struct stat info {};
  // Whatever exists, or fails for a reason other than being absent, gets a real open with emptying
  // and creation off, so the caller sees the same errors as when writing.
  if (file == "/dev/stdout" || file == "/dev/stderr" || ::stat(file.c_str(), &info) == 0 ||
      errno != ENOENT) {
    open(file, false, false).close();
    return;
  }
  // Not there yet: its folder must take a new file.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // Making a file needs both write and search permission on the folder; a bare file name is
  // checked against the current folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw Error("\"" + file.string() + "\"", systemReason("cannot be created"));
  }
}

// The source is left at -1, so only one of the two objects closes the descriptor.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) {
    throw Error(name_, "is closed");
  }
  // The system may take fewer bytes than offered: if 60 of 100 are written, the loop offers the
  // remaining 40. An interrupted call wrote nothing and is repeated.
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw Error(name_, std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void OutputFile::close() {
  if (fd_ < 0) {
    return;
  }
  // fd_ is cleared before the result is known, so even when this throws, the destructor does not
  // close the same number again.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) {
    throw Error(name_, std::strerror(errno));
  }
}

}  // namespace engine
