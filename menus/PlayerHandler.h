#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// Holds the menu scene's two character objects for the scene; nothing reads them.
class PlayerHandler : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<PlayerHandler>& t);

  engine::Ref<engine::SceneObject> player1;
  engine::Ref<engine::SceneObject> player2;
};
