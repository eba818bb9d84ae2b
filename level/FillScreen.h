#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// Keeps a flat 10 x 10-unit plane (its face normal its local y axis) 5 units beyond the main
// camera's near plane, facing the camera and scaled to cover exactly its view.
class FillScreen : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<FillScreen>& t);

  void step() override;
};
