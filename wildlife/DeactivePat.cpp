#include "wildlife/DeactivePat.h"

#include "engine/core/Prefetch.h"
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

void DeactivePat::readAhead(int hop) const noexcept {
  // The animal's pose and the two flags written every frame; the kill marker and the archer
  // are shared by every animal.
  switch (hop) {
    case 0:
      engine::prefetchObject(this);
      break;
    case 1:
      enemy.prefetchHandle();
      for (const engine::Behaviour* b :
           {static_cast<const engine::Behaviour*>(patr.prefetchHandle()),
            static_cast<const engine::Behaviour*>(AI.prefetchHandle())}) {
        if (b != nullptr) {
          engine::prefetchObject(b);
        }
      }
      break;
    default:
      if (const engine::SceneObject* e = enemy.tryGet()) {
        e->transform().prefetchPose();
      }
      break;
  }
}
