/*
 * Translates SDL events into the game's touches, named keys and axes. handle takes one event at a
 * time: touches and named keys are passed on at once, while held keys, stick positions and
 * right-button mouse motion are recorded for beginFrame, which turns them into axis values. Mouse
 * motion adds up until beginFrame uses and clears it, so a frame's events must be handled before
 * its beginFrame. Requests to quit or to toggle fullscreen or the overlay are returned to the
 * caller, not carried out here.
 */
#include "platform/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace platform {
namespace {

constexpr float kTriggerPressed = 0.5f;

// Null means that the game has no name for the key. setKey still records such a key as held, which
// is how the letter and arrow keys reach the axes.
const char* keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_SPACE:
      return "Space";
    default:
      return nullptr;
  }
}

// Controller buttons reuse the keyboard's names, so the game sees either device as the same key.
const char* buttonKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Space";
    case SDL_CONTROLLER_BUTTON_X:
      return "RightControl";
    case SDL_CONTROLLER_BUTTON_B:
      return "Escape";
    default:
      return nullptr;
  }
}

}  // namespace

// Scales window points to drawable pixels and flips the vertical axis. In a window of 800 by 600
// with a drawable of 1600 by 1200, the point 100, 50 becomes 200, 1100. A window size of 0 uses
// scale 1, which avoids a division by zero.
engine::Vector2 DesktopInput::toScreen(float x, float y, engine::Vector2 windowSize,
                                       engine::Vector2 drawableSize) const {
  // Events count points from the top-left; the game counts pixels from the bottom-left.
  const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
  const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
  return {x * sx, drawableSize.y - y * sy};
}

// Gives a finger a touch id when it is first seen and returns the same id until its release erases
// the entry. Ids count upwards, so a finger that comes down again gets a new one.
int DesktopInput::touchIdFor(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) {
    it = fingers_.emplace(finger, nextTouchId_++).first;
  }
  return it->second;
}

void DesktopInput::setKey(engine::World& world, SDL_Keycode key, bool down) {
  if (down) {
    held_.insert(key);
  } else {
    held_.erase(key);
  }
  if (const char* name = keyName(key)) {
    world.input().setKey(name, down);
  }
}

// An axis without an event so far reads as 0. Values inside the dead zone become 0, so that a
// stick resting slightly off centre moves nothing; values outside it are passed on unscaled. The
// triggers go through here too.
float DesktopInput::stick(SDL_GameControllerAxis axis) const {
  const auto it = sticks_.find(axis);
  const float v = it == sticks_.end() ? 0.0f : it->second;
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

DesktopInput::Command DesktopInput::handle(const SDL_Event& event, engine::World& world,
                                           engine::Vector2 windowSize,
                                           engine::Vector2 drawableSize) {
  engine::Input& input = world.input();
  switch (event.type) {
    case SDL_QUIT:
      return Command::Quit;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // A focus event that repeats the known state is dropped, so the game hears only of
        // changes.
        if (focused != focused_) {
          focused_ = focused;
          world.device().raiseFocus(focused);
        }
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode key = event.key.keysym.sym;
      // Auto-repeated presses have a non-zero repeat and are ignored here and below, so holding
      // F11 toggles once. F11 and F3 return before setKey, so their presses are not recorded as
      // held.
      if (down && event.key.repeat == 0) {
        if (key == SDLK_F11) {
          return Command::ToggleFullscreen;
        }
        if (key == SDLK_F3) {
          return Command::ToggleOverlay;
        }
      }
      if (event.key.repeat == 0) {
        setKey(world, key, down);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) {
        break;  // the touch itself arrives as a finger event
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const engine::Vector2 p =
          toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                   windowSize, drawableSize);
      // Comparing with mouseTouch_ pairs each touchDown with one touchUp: a release whose press
      // was not seen is dropped.
      if (event.button.button == SDL_BUTTON_LEFT && down != mouseTouch_) {
        mouseTouch_ = down;
        if (down) {
          input.touchDown(kMouseTouchId, p);
        } else {
          input.touchUp(kMouseTouchId, p);
        }
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        rightButton_ = down;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      if (mouseTouch_) {
        input.touchMove(kMouseTouchId,
                        toScreen(static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y), windowSize, drawableSize));
      }
      if (rightButton_) {
        // Right and up are positive, as on the touch pad.
        mouseMotion_ += engine::Vector2{static_cast<float>(event.motion.xrel),
                                        -static_cast<float>(event.motion.yrel)};
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are first made into window
      // points, as toScreen expects: 0.5 across a width of 800 is 400.
      const engine::Vector2 p = toScreen(event.tfinger.x * windowSize.x,
                                         event.tfinger.y * windowSize.y, windowSize, drawableSize);
      const int id = touchIdFor(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        input.touchDown(id, p);
      } else if (event.type == SDL_FINGERMOTION) {
        input.touchMove(id, p);
      } else {
        input.touchUp(id, p);
        fingers_.erase(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // This event carries a device index, but the removal event carries an instance id, so the
      // controller is stored under its instance id to be found again. One that fails to open is
      // left out.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // Stick values are not kept per controller, so without this the last position of the
        // removed one would go on steering. Another controller's values come back with its next
        // axis event.
        sticks_.clear();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's range is -32768 to 32767, so the lowest value divides to just below -1 and needs the
      // clamp.
      sticks_[static_cast<SDL_GameControllerAxis>(event.caxis.axis)] =
          std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = buttonKey(event.cbutton.button)) {
        input.setKey(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    default:
      break;
  }
  return Command::None;
}

void DesktopInput::setAxisOnChange(engine::World& world, const char* name, float value) {
  // Written only when it changes, so that the on-screen controls, which set the same axes,
  // keep them while the keys and sticks rest.
  auto [it, added] = written_.emplace(name, value);
  // On the first call for a name a 0 is recorded but not written; later calls write only a
  // different value. The sequence 0, 1, 1, 0 writes 1 and then 0.
  if (added ? value != 0.0f : it->second != value) {
    it->second = value;
    world.input().setAxis(name, value);
  }
}

void DesktopInput::beginFrame(engine::World& world) {
  // Either key of a pair counts once, and opposite directions cancel: D and the left arrow
  // together give 0.
  auto held = [&](SDL_Keycode a, SDL_Keycode b) { return held_.count(a) + held_.count(b) > 0; };
  const float keyH =
      (held(SDLK_d, SDLK_RIGHT) ? 1.0f : 0.0f) - (held(SDLK_a, SDLK_LEFT) ? 1.0f : 0.0f);
  const float keyV =
      (held(SDLK_w, SDLK_UP) ? 1.0f : 0.0f) - (held(SDLK_s, SDLK_DOWN) ? 1.0f : 0.0f);
  setAxisOnChange(world, "Horizontal",
                  std::clamp(keyH + stick(SDL_CONTROLLER_AXIS_LEFTX), -1.0f, 1.0f));
  // SDL's stick values grow downwards, so the stick is subtracted to make up positive. The clamp
  // keeps a key and a stick pushed the same way from exceeding 1.
  setAxisOnChange(world, "Vertical",
                  std::clamp(keyV - stick(SDL_CONTROLLER_AXIS_LEFTY), -1.0f, 1.0f));
  // Not clamped, unlike the movement axes, because a fast drag may count for more than a full
  // stick. Once the mouse rests, the sum is 0 and that change is written too.
  setAxisOnChange(world, "Mouse X",
                  mouseMotion_.x * kMouseAxisPerPixel + stick(SDL_CONTROLLER_AXIS_RIGHTX));
  setAxisOnChange(world, "Mouse Y",
                  mouseMotion_.y * kMouseAxisPerPixel - stick(SDL_CONTROLLER_AXIS_RIGHTY));
  mouseMotion_ = {};
  setAxisOnChange(
      world, "Fire1",
      std::max(held_.count(SDLK_F1) ? 1.0f : 0.0f, stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  setAxisOnChange(world, "Fire2", held_.count(SDLK_F2) ? 1.0f : 0.0f);
  const bool fire = stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
  // The key is set only when the trigger crosses the threshold. Letting the trigger go while the
  // left control key is still held sets the key down again, so the keyboard's press is not cut
  // short.
  if (fire != fireTrigger_) {
    fireTrigger_ = fire;
    world.input().setKey("LeftControl", fire || held_.count(SDLK_LCTRL) > 0);
  }
}

}  // namespace platform
