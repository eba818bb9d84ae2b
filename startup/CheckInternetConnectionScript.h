#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {
class World;
}

// The program's one reachability test. It asks the device's network status and makes no
// network request; a scene may carry the behaviour, but its test is class-wide.
class CheckInternetConnectionScript : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<CheckInternetConnectionScript>& t);

  // True while the world's device reaches the network over carrier data or a local-area
  // network.
  static bool isInternetConnected(engine::World& world);
};
