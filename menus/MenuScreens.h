#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The menu scene's screens that cover the whole screen, shown one at a time: buttons of the
// scene show one of them by its object's name, which hides the others.
class MenuScreens : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<MenuScreens>& t);

  void Show(const std::string& screen);

  std::vector<engine::Ref<engine::SceneObject>> screens;

 private:
  void checkContent() const;
};
