#pragma once

#include <memory>
#include <string>

#include "engine/gui/GuiSkin.h"
#include "engine/math/Rect.h"
#include "state/PlayerSettings.h"

namespace engine {
class World;
}  // namespace engine

// The settings screen, drawn with the immediate-mode GUI by whoever shows it (the pause
// dialogue, the menu's settings screen): sound on and off, the touch pad's sensitivity and
// inverted look, mirrored controls for left-handed play and the graphics quality, then DONE.
// Every change is stored and saved at once and takes effect at once. It lies in the middle of
// the screen, below a top banner, sized by the screen's height so that its buttons keep their
// size on any screen shape; taps on it reach neither the touch controls nor what lies under
// it. Its look is the skin's: buttons in the custom style "menuButton", the panel in
// "settingsPanel", the names in "settingsLabel".
class SettingsPanel {
 public:
  // The button that opens the panel from a dialogue: "SETTINGS" in the skin's button style.
  static bool openButton(engine::World& world, const engine::Rect& rect,
                         const engine::GuiSkin& skin);

  // Reads the settings from the store (a bad stored value logs its one line here).
  void open(engine::World& world);
  bool isOpen() const { return open_; }
  // Draws the panel in this GUI pass and handles its buttons; DONE closes it.
  void draw(engine::World& world, const engine::GuiSkin& skin);
  const PlayerSettings& settings() const { return settings_; }

  // Where the panel and its buttons lie on a screen of that size, GUI pixels.
  struct Layout {
    engine::Rect panel;
    engine::Rect title;
    engine::Rect sound;
    engine::Rect sensitivityDown;
    engine::Rect sensitivityValue;
    engine::Rect sensitivityUp;
    engine::Rect invertLook;
    engine::Rect leftHanded;
    engine::Rect quality;
    engine::Rect done;
    // The names of the rows, left of their buttons, in row order.
    engine::Rect names[5];
  };
  static Layout layout(float screenWidth, float screenHeight);

  // "1x", "0.35x", "2.8x".
  static std::string sensitivityText(float sensitivity);

 private:
  void changed(engine::World& world);

  bool open_ = false;
  PlayerSettings settings_;
};
