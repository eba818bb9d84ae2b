#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/math/Vector2.h"
#include "platform/shared/KeyBindings.h"

namespace engine {
class World;
}

namespace platform {

// Turns the window's events into the engine's input, device notices and screen size: touches as
// touches, and the mouse as one more touch while its left button is down; SDL's keys, mouse
// motion with the right button held, and a game controller's sticks, triggers and buttons by
// their names in the shared key bindings (platform/shared/KeyBindings.h). Focus notices reach
// the game only when focus really changes, so the window's first "focus gained" is no change.
class DesktopInput {
 public:
  static constexpr int kMouseTouchId = 0;  // touches from the screen count up from 1

  // What the program does itself on an event, beyond the game's input.
  enum class Command { None, ToggleFullscreen, ToggleOverlay, Quit };

  // windowSize: the window in screen points (where events are measured); drawableSize: its
  // pixels (the screen the game sees).
  Command handle(const SDL_Event& event, engine::World& world, engine::Vector2 windowSize,
                 engine::Vector2 drawableSize);
  // Sets this frame's axes from what is held and the mouse motion since the last call.
  void beginFrame(engine::World& world);

 private:
  engine::Vector2 toScreen(float x, float y, engine::Vector2 windowSize,
                           engine::Vector2 drawableSize) const;
  int touchIdFor(SDL_FingerID finger);

  KeyBindings bindings_;
  bool mouseTouch_ = false;
  bool rightButton_ = false;
  std::map<SDL_FingerID, int> fingers_;
  int nextTouchId_ = 1;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool focused_ = true;
};

}  // namespace platform
