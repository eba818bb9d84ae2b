#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace platform {

// The one table from the keyboard's, the mouse's and a game controller's controls to the
// game's axes and keys, by neutral names; each platform turns its own codes into these names.
//  - keys "W" "A" "S" "D" and "Up" "Down" "Left" "Right": the axes "Horizontal" and "Vertical";
//  - "LeftControl", "RightControl", "Escape" and "Space": the keys of those names;
//  - "F1" and "F2": the axes "Fire1" and "Fire2" (1 while held);
//  - pointer motion (with the right mouse button held): "Mouse X" and "Mouse Y";
//  - controller sticks "LeftStickX" "LeftStickY" walk and "RightStickX" "RightStickY" turn;
//    "RightTrigger" fires ("LeftControl"), "LeftTrigger" is "Fire1"; buttons "PadA" jumps
//    ("Space"), "PadX" mounts ("RightControl"), "PadB" dismounts ("Escape").
// Axes from several controls add up, within -1..1 for walking.
class KeyBindings {
 public:
  // Axis units per pixel of pointer motion in one frame.
  static constexpr float kPointerAxisPerPixel = 0.05f;
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kTriggerPressed = 0.5f;

  // Whether the table reads the key or button of that name.
  static bool binds(std::string_view name);
  // A key or button went down or up; names the table does not read are left alone.
  void press(engine::World& world, std::string_view name, bool down);
  // A stick or trigger moved, to -1..1 (a trigger 0..1).
  void setStick(std::string_view name, float value);
  // The controller went away: its sticks rest.
  void releaseSticks() { sticks_.clear(); }
  // Pointer motion in pixels, right and up positive.
  void addPointerMotion(engine::Vector2 pixels) { pointerMotion_ += pixels; }
  // Sets this tick's axes from what is held and the pointer motion since the last call; a key
  // pressed since then counts as held, so that a tap between two ticks still moves for one.
  void beginFrame(engine::World& world);

 private:
  bool held(std::string_view name) const { return held_.contains(name) || tapped_.contains(name); }
  float stick(std::string_view name) const;
  void setAxisOnChange(engine::World& world, const char* name, float value);

  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> tapped_;  // pressed since the last beginFrame
  std::map<std::string, float, std::less<>> sticks_;
  engine::Vector2 pointerMotion_;
  bool fireTrigger_ = false;
  std::map<std::string, float> written_;  // the axes as this table last set them
};

}  // namespace platform
