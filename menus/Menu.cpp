#include "menus/Menu.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<Menu>();

}  // namespace

void Menu::describe(engine::ComponentTypeBuilder<Menu>& t) {
  t.name("Menu").operation("OpenScene", &Menu::OpenScene);
}

void Menu::OpenScene(std::int32_t scene) {
  // An index the build does not have is logged by the loader, and the scene stays.
  world().loadScene(scene);
}
