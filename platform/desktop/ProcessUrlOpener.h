#pragma once

#include <string>

#include "engine/scene/Device.h"

namespace platform {

// Opens URLs with the desktop's handler program (xdg-open by default), started directly
// without a shell: the URL is one argument and never parsed as a command.
class ProcessUrlOpener : public engine::UrlOpener {
 public:
  explicit ProcessUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  void open(const std::string& url) override;
  // The child's process id, or -1 when the program could not be started.
  int lastProcess() const { return lastProcess_; }

 private:
  std::string program_;
  int lastProcess_ = -1;
};

}  // namespace platform
