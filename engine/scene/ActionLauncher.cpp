/*
 * Passes the configured action name to the world's device when Launch is called, either from code
 * or as a registered operation.
 */
#include "engine/scene/ActionLauncher.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<ActionLauncher>();

}  // namespace

void ActionLauncher::describe(ComponentTypeBuilder<ActionLauncher>& t) {
  t.name("ActionLauncher")
      .field("action", &ActionLauncher::action)
      .operation("Launch", &ActionLauncher::Launch)
      .check(&ActionLauncher::checkAction);
}

void ActionLauncher::Launch() {
  // A refusal by the device is not an error: it is logged with the action's name and the caller
  // goes on.
  if (!world().device().startAction(action)) {
    world().log().write("ActionLauncher: this device has no platform action \"" + action +
                        "\"; nothing was started");
  }
}

// Registered through check in describe. It throws where Launch only logs, because an empty name is
// wrong on every device.
void ActionLauncher::checkAction() const {
  if (action.empty()) {
    throw std::runtime_error("an action launcher needs an \"action\"");
  }
}

}  // namespace engine
