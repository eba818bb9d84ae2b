#include "engine/scene/Device.h"

#include "engine/scene/Behaviour.h"

namespace engine {

void Device::subscribeLowMemory(Behaviour& owner, std::function<void()> handler) {
  lowMemoryHandlers_.push_back({Ref<Behaviour>(owner), std::move(handler)});
}

void Device::openUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (opener_) {
    opener_->open(url);
  }
}

bool Device::startAction(const std::string& action) {
  requestedActions_.push_back(action);
  return false;
}

}  // namespace engine
