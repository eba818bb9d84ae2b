#include "engine/animation/AnimationSystem.h"

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/internal/BonePose.h"

namespace engine {

AnimationSystem::AnimationSystem() = default;

AnimationSystem::~AnimationSystem() = default;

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

BonePose& AnimationSystem::bonePose(Transform& bone) {
  // Only this system gives bones a pose source.
  if (auto* existing = static_cast<BonePose*>(bone.poseSource())) {
    return *existing;
  }
  bonePoses_.push_back(std::make_unique<BonePose>(bone, poses_, bonePoses_.size()));
  return *bonePoses_.back();
}

void AnimationSystem::leave(BonePose& pose, const Animation& animation) {
  pose.remove(animation);
  if (!pose.empty()) {
    return;
  }
  const std::size_t slot = pose.slot();
  if (slot + 1 != bonePoses_.size()) {
    bonePoses_[slot] = std::move(bonePoses_.back());
    bonePoses_[slot]->setSlot(slot);
  }
  bonePoses_.pop_back();
}

}  // namespace engine
