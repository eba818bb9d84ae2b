#pragma once

#include <emscripten/html5.h>

#include <map>
#include <string>

#include "engine/math/Vector2.h"
#include "platform/shared/KeyBindings.h"

namespace engine {
class World;
}

namespace platform {

// Turns the page's events into the engine's input and device notices, as the desktop's input
// does with the window's: touches as touches; the mouse as one more touch while its left button
// is down; the DOM's key codes and the mouse's motion with the right button held by their names
// in the shared key bindings (platform/shared/KeyBindings.h); the page hidden or shown as focus
// lost or gained; the browser's online state as the device's reachability.
class WebInput {
 public:
  static constexpr int kMouseTouchId = 0;  // touches from the screen count up from 1

  // Listens on the canvas (by its CSS selector) and the page; events go to `world`.
  WebInput(engine::World& world, const char* canvas);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The canvas's size in pixels, against which CSS points are scaled.
  void setScale(engine::Vector2 cssSize, engine::Vector2 pixelSize);
  // Sets this frame's axes from what is held and the mouse motion since the last call, and the
  // reachability from the browser's online state.
  void beginFrame();

 private:
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  engine::Vector2 toScreen(double x, double y) const;
  int touchIdFor(long identifier);
  void readReachability();

  engine::World& world_;
  std::string canvas_;
  engine::Vector2 cssSize_{1, 1};
  engine::Vector2 pixelSize_{1, 1};
  KeyBindings bindings_;
  bool mouseTouch_ = false;
  bool rightButton_ = false;
  std::map<long, int> fingers_;
  int nextTouchId_ = 1;
  bool focused_ = true;
};

}  // namespace platform
