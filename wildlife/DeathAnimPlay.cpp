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
  // The model below poses the same bones after this object does: a run clip left playing
  // there would keep the legs going through the fall.
  for (const engine::Ref<engine::Animation>& below :
       object().getComponentsInChildren<engine::Animation>(true)) {
    if (below.tryGet() != &animation) {
      below->stop();
    }
  }
}
