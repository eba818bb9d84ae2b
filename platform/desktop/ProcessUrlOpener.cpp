#include "platform/desktop/ProcessUrlOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace platform {

void ProcessUrlOpener::open(const std::string& url) {
  // The handler outlives the request; nobody waits for it, so let the kernel reap it.
  static const bool reaping = [] {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    return sigaction(SIGCHLD, &ignore, nullptr) == 0;
  }();
  (void)reaping;
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  lastProcess_ = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0
                     ? static_cast<int>(pid)
                     : -1;
}

}  // namespace platform
