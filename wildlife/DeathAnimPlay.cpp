#include "wildlife/DeathAnimPlay.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "wildlife/AnimalSupport.h"

namespace {

const bool kRegistered = engine::registerComponent<DeathAnimPlay>();

}  // namespace

void DeathAnimPlay::describe(engine::ComponentTypeBuilder<DeathAnimPlay>& t) {
  t.name("DeathAnimPlay")
      .field("deathAnim", &DeathAnimPlay::deathAnim)
      .operation("PlayDiedAnimation", &DeathAnimPlay::PlayDiedAnimation);
}

void DeathAnimPlay::PlayDiedAnimation() {
  engine::Animation& animation = *object().getComponent<engine::Animation>();
  const std::string& name = wildlife::clipName(deathAnim, "deathAnim");
  animation[name].setWrapMode(engine::WrapMode::Once);
  animation.play(name, engine::PlayMode::StopAll);
}
