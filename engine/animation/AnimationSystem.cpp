#include "engine/animation/AnimationSystem.h"

#include <algorithm>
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
  animation.made_ = ++made_;
}

void AnimationSystem::remove(Animation& animation) {
  if (animation.listedAt_ != Animation::kNotListed) {
    playing_[animation.listedAt_] = nullptr;
    animation.listedAt_ = Animation::kNotListed;
  }
}

void AnimationSystem::wake(Animation& animation) {
  if (animation.listedAt_ != Animation::kNotListed) {
    return;
  }
  if (!playing_.empty() &&
      (playing_.back() == nullptr || playing_.back()->made_ > animation.made_)) {
    unsorted_ = true;
  }
  animation.listedAt_ = static_cast<std::uint32_t>(playing_.size());
  playing_.push_back(&animation);
}

void AnimationSystem::animate(World& world) {
  if (unsorted_) {
    std::erase(playing_, nullptr);
    std::sort(playing_.begin(), playing_.end(),
              [](const Animation* a, const Animation* b) { return a->made_ < b->made_; });
    for (std::size_t i = 0; i < playing_.size(); ++i) {
      playing_[i]->listedAt_ = static_cast<std::uint32_t>(i);
    }
    unsorted_ = false;
  }
  const float deltaTime = world.time().deltaTime();
  // Moving an Animation on neither makes nor destroys one, nor enables a state: the list
  // holds still while it runs, and closes its gaps behind it.
  std::size_t kept = 0;
  for (Animation* animation : playing_) {
    if (animation == nullptr) {
      continue;
    }
    if (animation->enabledStates_ > 0 && animation->isActiveAndEnabled()) {
      animation->advance(deltaTime);
    }
    if (animation->enabledStates_ == 0) {
      animation->listedAt_ = Animation::kNotListed;
      continue;
    }
    if (animation->listedAt_ != kept) {
      playing_[kept] = animation;
      animation->listedAt_ = static_cast<std::uint32_t>(kept);
    }
    ++kept;
  }
  playing_.resize(kept);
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
