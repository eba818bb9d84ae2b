/*
 * Switches an animal from patrol to combat by distance, and to neither by its kill marker. setUp
 * finds the archer by the tag Player, and step needs that before it can measure. Leaving the
 * radius changes nothing: a woken animal stays in combat.
 */
#include "wildlife/DeactivePat.h"

#include "engine/math/Vector3.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<DeactivePat>();

}  // namespace

void DeactivePat::describe(engine::ComponentTypeBuilder<DeactivePat>& t) {
  t.name("DeactivePat")
      .field("patr", &DeactivePat::patr)
      .field("enemy", &DeactivePat::enemy)
      .field("activation_Distance", &DeactivePat::activation_Distance)
      .field("AI", &DeactivePat::AI)
      .field("NodeStag1Empt", &DeactivePat::NodeStag1Empt);
}

void DeactivePat::setUp() {
  Player = world().findWithTag("Player")->transform();
}

void DeactivePat::step() {
  // The limit counts as near: with 10, exactly 10 m wakes the animal and 10.1 m does not.
  if (engine::Vector3::distance(enemy->transform().position(), Player->position()) <=
      static_cast<float>(activation_Distance)) {
    patr->setEnabled(false);
    AI->setEnabled(true);
  }
  // Comes second so that a killed animal stays off even with the archer beside it.
  if (NodeStag1Empt->activeInHierarchy()) {
    patr->setEnabled(false);
    AI->setEnabled(false);
  }
}
