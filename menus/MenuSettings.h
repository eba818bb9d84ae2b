#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "level/SettingsPanel.h"
#include "menus/MenuScreens.h"

// The menu scene's settings screen: while its object is shown it draws the settings panel,
// read afresh each time it is shown; DONE shows the screen named `back` again.
//   {"type": "MenuSettings", "skin": "menuscreen", "screens": "/MenuScreens",
//    "back": "MainMenuCanvas"}
class MenuSettings : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<MenuSettings>& t);

  void guiPass() override;

  std::shared_ptr<const engine::GuiSkin> skin;
  engine::Ref<MenuScreens> screens;
  std::string back = "MainMenuCanvas";

  const SettingsPanel& panel() const { return panel_; }

 private:
  SettingsPanel panel_;
};
