#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// Turns its object about the world's up axis at a steady rate of scaled time, as a model on
// show does: {"type": "Turntable", "degreesPerSecond": 30}. It logs nothing and draws no random
// numbers.
class Turntable : public Behaviour {
 public:
  static void describe(ComponentTypeBuilder<Turntable>& t);

  void step() override;

  float degreesPerSecond = 30.0f;
};

}  // namespace engine
