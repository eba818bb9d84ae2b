#include "menus/MenuSettings.h"

#include "engine/core/Required.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<MenuSettings>();

}  // namespace

void MenuSettings::describe(engine::ComponentTypeBuilder<MenuSettings>& t) {
  t.name("MenuSettings")
      .field("skin", &MenuSettings::skin)
      .field("screens", &MenuSettings::screens)
      .field("back", &MenuSettings::back);
}

void MenuSettings::guiPass() {
  // Closed when the screen is shown again after DONE: the settings are read afresh.
  if (!panel_.isOpen()) {
    panel_.open(world());
  }
  panel_.draw(world(), engine::required(skin, "skin"));
  if (!panel_.isOpen()) {
    screens->Show(back);
  }
}
