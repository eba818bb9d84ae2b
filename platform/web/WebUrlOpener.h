#pragma once

#include <string>

#include "engine/scene/Device.h"

namespace platform {

// Opens the game's links (the device lets only http and https ones through) in a new tab of the
// browser, with no way back to the game's page from there.
class WebUrlOpener : public engine::UrlOpener {
 public:
  void open(const std::string& url) override;
};

}  // namespace platform
