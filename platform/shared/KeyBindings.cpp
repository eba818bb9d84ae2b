/*
 * Turns key presses, stick positions and pointer motion into the engine's axes and keys. Keys
 * reach the world's input at once through press(), while axes wait for beginFrame(), which
 * combines what is held or was tapped with the sticks and the pointer motion gathered since the
 * last call. beginFrame() should run once per tick: it also empties the taps and the pointer
 * motion, so a second call in the same tick would see neither.
 */
#include "platform/shared/KeyBindings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/World.h"

namespace platform {
namespace {

// Keys and buttons that are the game's keys, and the key each one is.
struct KeyBinding {
  std::string_view name;
  const char* key;
};
constexpr std::array<KeyBinding, 7> kKeys{{{"LeftControl", "LeftControl"},
                                           {"RightControl", "RightControl"},
                                           {"Escape", "Escape"},
                                           {"Space", "Space"},
                                           {"PadA", "Space"},
                                           {"PadX", "RightControl"},
                                           {"PadB", "Escape"}}};

// Keys that only count while held, for the axes.
constexpr std::array<std::string_view, 10> kHeldKeys{"W",    "A",     "S",    "D",  "Up",
                                                     "Down", "Right", "Left", "F1", "F2"};

const KeyBinding* keyBinding(std::string_view name) {
  const auto it =
      std::find_if(kKeys.begin(), kKeys.end(), [&](const KeyBinding& k) { return k.name == name; });
  return it == kKeys.end() ? nullptr : &*it;
}

}  // namespace

bool KeyBindings::binds(std::string_view name) {
  return keyBinding(name) != nullptr ||
         std::find(kHeldKeys.begin(), kHeldKeys.end(), name) != kHeldKeys.end();
}

void KeyBindings::press(engine::World& world, std::string_view name, bool down) {
  if (!binds(name)) {
    return;
  }
  if (down) {
    held_.emplace(name);
    tapped_.emplace(name);
  } else if (const auto it = held_.find(name); it != held_.end()) {
    held_.erase(it);
  }
  // Names that are only held, such as "W", have no entry here and act through the axes alone.
  if (const KeyBinding* k = keyBinding(name)) {
    world.input().setKey(k->key, down);
  }
}

void KeyBindings::setStick(std::string_view name, float value) {
  sticks_.insert_or_assign(std::string(name), std::clamp(value, -1.0f, 1.0f));
}

float KeyBindings::stick(std::string_view name) const {
  const auto it = sticks_.find(name);
  const float v = it == sticks_.end() ? 0.0f : it->second;
  // Small values are cut off, not rescaled: 0.1 reads as 0, while 0.2 stays 0.2.
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

void KeyBindings::setAxisOnChange(engine::World& world, const char* name, float value) {
  // Written only when it changes, so that the on-screen controls, which set the same axes,
  // keep them while the keys and sticks rest.
  auto [it, added] = written_.emplace(name, value);
  // A first value of 0 is recorded but not written, so controls at rest leave the axis alone from
  // the start. Going back from 1 to 0 is a change and is written.
  if (added ? value != 0.0f : it->second != value) {
    it->second = value;
    world.input().setAxis(name, value);
  }
}

void KeyBindings::beginFrame(engine::World& world) {
  auto either = [&](std::string_view a, std::string_view b) { return held(a) || held(b); };
  // Opposite keys cancel out: "D" with "Left" gives 1 - 1 = 0.
  const float keyH = (either("D", "Right") ? 1.0f : 0.0f) - (either("A", "Left") ? 1.0f : 0.0f);
  const float keyV = (either("W", "Up") ? 1.0f : 0.0f) - (either("S", "Down") ? 1.0f : 0.0f);
  setAxisOnChange(world, "Horizontal", std::clamp(keyH + stick("LeftStickX"), -1.0f, 1.0f));
  // The stick's Y is subtracted, so -1 on the stick gives +1 on the axis.
  setAxisOnChange(world, "Vertical", std::clamp(keyV - stick("LeftStickY"), -1.0f, 1.0f));
  // Not clamped, unlike the walking axes: 40 pixels in one tick give 40 * 0.05 = 2.
  setAxisOnChange(world, "Mouse X", pointerMotion_.x * kPointerAxisPerPixel + stick("RightStickX"));
  setAxisOnChange(world, "Mouse Y", pointerMotion_.y * kPointerAxisPerPixel - stick("RightStickY"));
  pointerMotion_ = {};
  setAxisOnChange(world, "Fire1", std::max(held("F1") ? 1.0f : 0.0f, stick("LeftTrigger")));
  setAxisOnChange(world, "Fire2", held("F2") ? 1.0f : 0.0f);
  const bool fire = stick("RightTrigger") > kTriggerPressed;
  // The key is set only when the trigger crosses the threshold. Letting the trigger go keeps the
  // key down if "LeftControl" itself is still held.
  if (fire != fireTrigger_) {
    fireTrigger_ = fire;
    world.input().setKey("LeftControl", fire || held_.contains("LeftControl"));
  }
  // Cleared last, because held() reads the taps for the axes above.
  tapped_.clear();
}

}  // namespace platform
