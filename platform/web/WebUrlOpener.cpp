#include "platform/web/WebUrlOpener.h"

#include <emscripten.h>

namespace platform {
namespace {

// A browser that blocks the new tab says so on its console; the game goes on.
EM_JS(void, stagbow_web_open, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

}  // namespace

void WebUrlOpener::open(const std::string& url) {
  stagbow_web_open(url.c_str());
}

}  // namespace platform
