/*
 * Switches between menu screens by object name, leaving one active and the others in the list off.
 * Show dereferences each entry and expects unique names; checkContent tests the content for both.
 */
#include "menus/MenuScreens.h"

#include <set>
#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<MenuScreens>();

}  // namespace

void MenuScreens::describe(engine::ComponentTypeBuilder<MenuScreens>& t) {
  t.name("MenuScreens")
      .field("screens", &MenuScreens::screens)
      .operation("Show", &MenuScreens::Show)
      .check(&MenuScreens::checkContent);
}

void MenuScreens::Show(const std::string& screen) {
  engine::SceneObject* shown = nullptr;
  for (const auto& s : screens) {
    if (s->name() == screen) {
      shown = s.get();
    }
  }
  // Thrown before any screen is touched, so an unknown name leaves the current one up.
  if (shown == nullptr) {
    throw std::invalid_argument("no screen named \"" + screen + "\"");
  }
  // Hidden first, so that two screens are never active together.
  for (const auto& s : screens) {
    if (s.get() != shown) {
      s->setActive(false);
    }
  }
  shown->setActive(true);
}

void MenuScreens::checkContent() const {
  std::set<std::string> names;
  for (const auto& s : screens) {
    if (s.empty()) {
      throw std::invalid_argument("every entry of screens must name an object");
    }
    // insert reports false for a name already in the set, which is how the second of two equal
    // names is caught.
    if (!names.insert(s->name()).second) {
      throw std::invalid_argument("two screens are named \"" + s->name() + "\"");
    }
  }
}
