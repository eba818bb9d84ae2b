/*
 * Each browser callback is registered with the object itself as its user data, and the static
 * handlers cast that pointer back to reach the world. Pointer positions pass through toScreen, so
 * they depend on the sizes last given to setScale. Touches and the left button go straight to the
 * world's input as events arrive, while keys and right-button motion go to the key bindings, which
 * beginFrame then applies for the frame. Reachability is polled instead, once on construction and
 * again in each beginFrame.
 */
#include "platform/web/WebInput.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/scene/World.h"

namespace platform {
namespace {

// KeyboardEvent.code by its name in the key bindings; null for what the game does not read,
// which the page keeps (reload, developer tools).
const char* keyName(const std::string& code) {
  static const std::map<std::string, const char*> names{{"KeyW", "W"},
                                                        {"KeyA", "A"},
                                                        {"KeyS", "S"},
                                                        {"KeyD", "D"},
                                                        {"ArrowUp", "Up"},
                                                        {"ArrowDown", "Down"},
                                                        {"ArrowLeft", "Left"},
                                                        {"ArrowRight", "Right"},
                                                        {"F1", "F1"},
                                                        {"F2", "F2"},
                                                        {"ControlLeft", "LeftControl"},
                                                        {"ControlRight", "RightControl"},
                                                        {"Escape", "Escape"},
                                                        {"Space", "Space"}};
  // A code missing from the table gives null, which onKey takes as the sign to leave the event to
  // the browser.
  const auto it = names.find(code);
  return it == names.end() ? nullptr : it->second;
}

}  // namespace

// The browser's flag says only whether it has a network, not that a given server answers.
EM_JS(int, stagbow_web_online, (), { return navigator.onLine ? 1 : 0; });

// The context menu would take the right button's drags.
EM_JS(void, stagbow_web_no_context_menu, (const char* canvas), {
  document.querySelector(UTF8ToString(canvas)).oncontextmenu = function(e) {
    e.preventDefault();
  };
});

// The callbacks keep this object's address, so it must stay where it is until the destructor takes
// them off.
WebInput::WebInput(engine::World& world, const char* canvas) : world_(world), canvas_(canvas) {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, this, true, &WebInput::onTouch);
  emscripten_set_touchmove_callback(c, this, true, &WebInput::onTouch);
  emscripten_set_touchend_callback(c, this, true, &WebInput::onTouch);
  emscripten_set_touchcancel_callback(c, this, true, &WebInput::onTouch);
  emscripten_set_mousedown_callback(c, this, true, &WebInput::onMouse);
  // Release and motion are heard on the window, so a drag that leaves the canvas still moves and
  // ends; a press counts only on the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onKey);
  emscripten_set_visibilitychange_callback(this, true, &WebInput::onVisibility);
  stagbow_web_no_context_menu(c);
  // Before the first scene loads: the start scene's internet gate asks at once.
  readReachability();
}

WebInput::~WebInput() {
  // A null callback removes the handler from its target. The targets must match the constructor's,
  // or a later event would call into a destroyed object.
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
  emscripten_set_touchend_callback(c, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
}

void WebInput::setScale(engine::Vector2 cssSize, engine::Vector2 pixelSize) {
  cssSize_ = cssSize;
  pixelSize_ = pixelSize;
}

// With a canvas of 400 by 300 CSS points and 800 by 600 pixels, (100, 50) becomes (200, 500): both
// are doubled, then y is taken from 600. A zero CSS size scales by 1 instead of dividing by zero.
engine::Vector2 WebInput::toScreen(double x, double y) const {
  // Events count CSS points from the top-left; the game counts pixels from the bottom-left.
  const float sx = cssSize_.x > 0 ? pixelSize_.x / cssSize_.x : 1.0f;
  const float sy = cssSize_.y > 0 ? pixelSize_.y / cssSize_.y : 1.0f;
  return {static_cast<float>(x) * sx, pixelSize_.y - static_cast<float>(y) * sy};
}

// Ids are handed out in rising order and not reused, so they stay clear of the mouse's 0. If the
// browser gives identifier 0 to one finger and, after it lifts, to another, the game sees touches
// 1 and 2.
int WebInput::touchIdFor(long identifier) {
  auto it = fingers_.find(identifier);
  if (it == fingers_.end()) {
    it = fingers_.emplace(identifier, nextTouchId_++).first;
  }
  return it->second;
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  engine::Input& input = in.world_.input();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change in this event; passing them on would repeat
    // a press or lift a finger still down.
    if (!t.isChanged) {
      continue;
    }
    const engine::Vector2 p =
        in.toScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    const int id = in.touchIdFor(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      input.touchDown(id, p);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      input.touchMove(id, p);
    } else {
      // A cancelled touch ends here just like a lifted one. Forgetting the identifier afterwards
      // makes its next use a new touch.
      input.touchUp(id, p);
      in.fingers_.erase(t.identifier);
    }
  }
  return EM_TRUE;  // no mouse events made up from the touches, no scrolling or zooming
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  engine::Input& input = in.world_.input();
  const engine::Vector2 p =
      in.toScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Acting only on a change keeps presses and releases paired: a button pressed beside the
    // canvas and released anywhere finds mouseTouch_ already false, so no touch is lifted that
    // never began.
    if (e->button == 0 && down != in.mouseTouch_) {
      in.mouseTouch_ = down;
      if (down) {
        input.touchDown(kMouseTouchId, p);
      } else {
        input.touchUp(kMouseTouchId, p);
      }
    } else if (e->button == 2) {
      in.rightButton_ = down;
    }
    return down ? EM_TRUE : EM_FALSE;
  }
  if (in.mouseTouch_) {
    input.touchMove(kMouseTouchId, p);
  }
  if (in.rightButton_) {
    // Right and up are positive, as on the touch pad.
    in.bindings_.addPointerMotion(
        {static_cast<float>(e->movementX), -static_cast<float>(e->movementY)});
  }
  return EM_FALSE;
}

EM_BOOL WebInput::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  const char* name = keyName(e->code);
  if (name == nullptr) {
    return EM_FALSE;
  }
  // Auto-repeat is not a new press, but it still returns true below, so a held arrow key or Space
  // does not scroll the page.
  if (!e->repeat) {
    in.bindings_.press(in.world_, name, type == EMSCRIPTEN_EVENT_KEYDOWN);
  }
  return EM_TRUE;
}

EM_BOOL WebInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  const bool focused = !e->hidden;
  // Only a change is passed on; focused_ starts true, so a first event for a visible page raises
  // nothing.
  if (focused != in.focused_) {
    in.focused_ = focused;
    in.world_.device().raiseFocus(focused);
  }
  return EM_FALSE;
}

void WebInput::beginFrame() {
  bindings_.beginFrame(world_);
  readReachability();
}

void WebInput::readReachability() {
  // Every connection counts as the local network, since the flag does not tell Wi-Fi from mobile
  // data.
  world_.device().setReachability(stagbow_web_online() != 0
                                      ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
}

}  // namespace platform
