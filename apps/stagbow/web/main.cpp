#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "apps/stagbow/web/WebGame.h"
#include "platform/web/WebPage.h"

namespace {

std::unique_ptr<WebGame> game;

void frame() {
  try {
    game->frame();
  } catch (const std::exception& e) {
    std::cerr << "stagbow: the game stopped: " << e.what() << '\n';
    platform::WebPage::stopPump();
  }
}

// Once the store's folder holds what IndexedDB kept.
void start() {
  game = WebGame::start();
  if (game) {
    platform::WebPage::pump(&frame);
  }
}

}  // namespace

// The stored values as "key=value" lines, for the page and its test; empty before the start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stagbow_web_stored() {
  static std::string text;
  text = game ? game->storedValues() : std::string();
  return text.c_str();
}

int main() {
  platform::WebPage::readDataFolder(&start);
  return 0;
}
