#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace platform {

// Turns the window's events into the engine's input, device notices and screen size:
//  - touches as touches, and the mouse as one more touch while its left button is down;
//  - W A S D and the arrow keys as the axes "Horizontal" and "Vertical";
//  - mouse motion with the right button held as "Mouse X" and "Mouse Y";
//  - Left and Right Control, Escape and Space as the keys of those names;
//  - F1 and F2 as the axes "Fire1" and "Fire2" (1 while held);
//  - a game controller: left stick to walk, right stick to turn, the right trigger fires
//    ("LeftControl"), the left trigger is "Fire1", A jumps ("Space"), X mounts
//    ("RightControl"), B dismounts ("Escape").
// Focus notices reach the game only when focus really changes, so the window's first
// "focus gained" is no change. Axes from several devices add up, within -1..1.
class DesktopInput {
 public:
  static constexpr int kMouseTouchId = 0;  // touches from the screen count up from 1
  // Axis units per pixel of mouse motion in one frame.
  static constexpr float kMouseAxisPerPixel = 0.05f;
  static constexpr float kStickDeadZone = 0.15f;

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
  void setKey(engine::World& world, SDL_Keycode key, bool down);
  float stick(SDL_GameControllerAxis axis) const;
  void setAxisOnChange(engine::World& world, const char* name, float value);

  std::set<SDL_Keycode> held_;
  bool mouseTouch_ = false;
  bool rightButton_ = false;
  engine::Vector2 mouseMotion_;
  std::map<SDL_FingerID, int> fingers_;
  int nextTouchId_ = 1;
  std::map<SDL_GameControllerAxis, float> sticks_;  // -1..1
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool focused_ = true;
  bool fireTrigger_ = false;
  std::map<std::string, float> written_;  // the axes as this input last set them
};

}  // namespace platform
