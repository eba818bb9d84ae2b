#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// A behaviour without effect, kept so that scenes may carry it.
class LeadboltBanner : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<LeadboltBanner>& t);
};
