/*
 * Registers the component and binds its two object references to scene field names; it adds no
 * behaviour of its own.
 */
#include "menus/PlayerHandler.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

const bool kRegistered = engine::registerComponent<PlayerHandler>();

}  // namespace

void PlayerHandler::describe(engine::ComponentTypeBuilder<PlayerHandler>& t) {
  t.name("PlayerHandler")
      .field("player1", &PlayerHandler::player1)
      .field("player2", &PlayerHandler::player2);
}
