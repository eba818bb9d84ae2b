#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// Loads a scene by build index for a button of the scene's own user interface.
class Menu : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Menu>& t);

  void OpenScene(std::int32_t scene);
};
