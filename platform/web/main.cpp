#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "platform/web/WebGame.h"

namespace {

std::unique_ptr<platform::WebGame> game;

void frame() {
  try {
    game->frame();
  } catch (const std::exception& e) {
    std::cerr << "stagbow: the game stopped: " << e.what() << '\n';
    emscripten_cancel_main_loop();
  }
}

}  // namespace

// Called by the page once /data holds what IndexedDB kept of the store.
extern "C" EMSCRIPTEN_KEEPALIVE void stagbow_web_start() {
  game = platform::WebGame::start();
  if (game) {
    // A hidden page runs no frames, and a phone's browser may close it then without a word:
    // what the game stored goes through to IndexedDB as the page is hidden or left.
    EM_ASM({
      document.addEventListener(
          "visibilitychange", function() {
            if (document.hidden) {
              Module._stagbow_web_leave();
            }
          });
      window.addEventListener(
          "pagehide", function() { Module._stagbow_web_leave(); });
    });
    emscripten_set_main_loop(&frame, 0, false);  // each frame from requestAnimationFrame
  }
}

// The page is hidden or left.
extern "C" EMSCRIPTEN_KEEPALIVE void stagbow_web_leave() {
  if (game) {
    game->leave();
  }
}

// The stored values as "key=value" lines, for the page and its test; empty before the start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stagbow_web_stored() {
  static std::string text;
  text = game ? game->storedValues() : std::string();
  return text.c_str();
}

int main() {
  // The store's folder on IndexedDB, read back before the game starts.
  EM_ASM({
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(
        true, function(err) {
          if (err) {
            console.warn("stagbow: the stored values could not be read from IndexedDB: " + err);
          }
          Module._stagbow_web_start();
        });
  });
  return 0;
}
