#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// Starts the platform action configured on it, through the device:
//   {"type": "ActionLauncher", "action": "android.settings.INTERNAL_STORAGE_SETTINGS"}
// Where the device has no such action (the desktop and headless devices have none), one log
// line names the action and nothing else happens. An empty action is a content error.
class ActionLauncher : public Behaviour {
 public:
  static void describe(ComponentTypeBuilder<ActionLauncher>& t);

  void Launch();

  std::string action;

 private:
  void checkAction() const;
};

}  // namespace engine
