#include "engine/animation/AnimationSystem.h"

#include <memory>

#include "engine/animation/Animation.h"

namespace engine {

AnimationSystem& AnimationSystem::of(World& world) {
  if (AnimationSystem* existing = world.system<AnimationSystem>()) {
    return *existing;
  }
  return world.addSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::add(Animation& animation) {
  animations_.emplace_back(animation);
}

void AnimationSystem::animate(World& world) {
  std::erase_if(animations_, [](const Ref<Animation>& a) { return !a; });
  const float deltaTime = world.time().deltaTime();
  for (const Ref<Animation>& a : animations_) {
    Animation& animation = *a.tryGet();
    if (animation.isActiveAndEnabled()) {
      animation.advance(deltaTime);
    }
  }
}

}  // namespace engine
