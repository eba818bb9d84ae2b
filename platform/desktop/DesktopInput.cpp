/*
 * Translates one SDL event at a time. handle sends touches and the left mouse button straight to
 * the world's input, gives keys, pad controls and right-button motion to bindings_, and returns a
 * command where the program itself must act. beginFrame then has bindings_ set the axes, so a
 * frame's events need handling before that call. Held mouse buttons, finger ids, open controllers
 * and the last focus are kept between events, since one event tells only what changed.
 */
#include "platform/desktop/DesktopInput.h"

#include "engine/scene/World.h"

namespace platform {
namespace {

// SDL's codes by their names in the key bindings; null for what the game does not read.
const char* keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_w:
      return "W";
    case SDLK_a:
      return "A";
    case SDLK_s:
      return "S";
    case SDLK_d:
      return "D";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_F1:
      return "F1";
    case SDLK_F2:
      return "F2";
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

const char* buttonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "PadA";
    case SDL_CONTROLLER_BUTTON_X:
      return "PadX";
    case SDL_CONTROLLER_BUTTON_B:
      return "PadB";
    default:
      return nullptr;
  }
}

// SDL reports the triggers as axes too, so they take the same path as the sticks.
const char* stickName(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return "LeftStickX";
    case SDL_CONTROLLER_AXIS_LEFTY:
      return "LeftStickY";
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return "RightStickX";
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return "RightStickY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return "RightTrigger";
    default:
      return nullptr;
  }
}

}  // namespace

engine::Vector2 DesktopInput::toScreen(float x, float y, engine::Vector2 windowSize,
                                       engine::Vector2 drawableSize) const {
  // Events count points from the top-left; the game counts pixels from the bottom-left.
  const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
  // A window of no size keeps the scale at 1 instead of dividing by zero.
  const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
  // In a 640 by 400 window with 1280 by 800 pixels, the point (100, 50) doubles to (200, 100) and
  // flips to (200, 700).
  return {x * sx, drawableSize.y - y * sy};
}

// Gives a finger its id at first sight and the same one until it lifts. Ids count up and are not
// handed out again, so a new touch can't be mistaken for an earlier one, nor for the mouse's 0.
int DesktopInput::touchIdFor(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) {
    it = fingers_.emplace(finger, nextTouchId_++).first;
  }
  return it->second;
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
        // focused_ starts true, so a first "gained" raises nothing, and a repeated notice of the
        // same state is dropped.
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
      // A held key sends further key-down events with repeat set; without this test, holding F11
      // would keep toggling the screen mode.
      if (down && event.key.repeat == 0) {
        if (key == SDLK_F11) {
          return Command::ToggleFullscreen;
        }
        if (key == SDLK_F3) {
          return Command::ToggleOverlay;
        }
      }
      // Repeats are kept from the bindings as well, so one hold is one press and one release.
      if (event.key.repeat == 0) {
        if (const char* name = keyName(key)) {
          bindings_.press(world, name, down);
        }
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
      // Comparing with mouseTouch_ keeps downs and ups paired: an up whose down was not seen here
      // ends no touch.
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
      // The mouse is a touch only while pressed, so plain hovering moves nothing.
      if (mouseTouch_) {
        input.touchMove(kMouseTouchId,
                        toScreen(static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y), windowSize, drawableSize));
      }
      if (rightButton_) {
        // Right and up are positive, as on the touch pad.
        bindings_.addPointerMotion(
            {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they become points first: 0.5
      // across a 640 point window is 320, which toScreen then scales like a mouse position.
      const engine::Vector2 p = toScreen(event.tfinger.x * windowSize.x,
                                         event.tfinger.y * windowSize.y, windowSize, drawableSize);
      const int id = touchIdFor(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        input.touchDown(id, p);
      } else if (event.type == SDL_FINGERMOTION) {
        input.touchMove(id, p);
      } else {
        input.touchUp(id, p);
        // Forgotten only after touchUp has used the id; should SDL use this finger id again, it
        // starts a new touch.
        fingers_.erase(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        // Stored by instance id, because the added event carries a device index while the removed
        // event below carries the instance id.
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // An unplugged controller sends no more axis events, so a stick held at that moment would
        // otherwise keep its last value. This releases the sticks for the shared bindings, not for
        // one controller.
        bindings_.releaseSticks();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const char* name = stickName(event.caxis.axis)) {
        // SDL's axis range is -32768 to 32767, so full right gives 1.0 and full left falls just
        // below -1.0.
        bindings_.setStick(name, static_cast<float>(event.caxis.value) / 32767.0f);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = buttonName(event.cbutton.button)) {
        bindings_.press(world, name, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    default:
      break;
  }
  return Command::None;
}

void DesktopInput::beginFrame(engine::World& world) {
  bindings_.beginFrame(world);
}

}  // namespace platform
