/*
 * Passes web links on to the opener, and records links and action requests in lists that can be
 * read back.
 */
#include "engine/scene/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Url.h"
#include "engine/scene/Behaviour.h"

namespace engine {

void Device::subscribeLowMemory(Behaviour& owner, std::function<void()> handler) {
  lowMemoryHandlers_.push_back({Ref<Behaviour>(owner), std::move(handler)});
}

bool Device::openUrl(const std::string& url) {
  if (!isWebUrl(url)) {
    if (log_ != nullptr) {
      std::string shown = url;  // one log line, whatever the link holds
      for (char& c : shown) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // replaced too; with it, 0xC3 stays and a newline (0x0A) becomes '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          c = '?';
        }
      }
      log_->write("Not opened: \"" + shown + "\" is not an http or https link");
    }
    return false;
  }
  // Recorded first, so the list holds the link even when no opener is set.
  openedUrls_.push_back(url);
  if (opener_) {
    opener_->open(url);
  }
  return true;
}

bool Device::startAction(const std::string& action) {
  requestedActions_.push_back(action);
  return false;
}

}  // namespace engine
