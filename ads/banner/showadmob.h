#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// A behaviour without effect, kept so that scenes may carry it.
class showadmob : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<showadmob>& t);

  // Class-wide; does nothing.
  static void addCallAll();
};
