#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/internal/BonePose.h"
#include "engine/core/Prefetch.h"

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
  if (!animation.listed_) {
    return;
  }
  animation.listed_ = false;
  auto same = [&](const Listed& l) { return l.animation == &animation; };
  if (auto w = std::find_if(woken_.begin(), woken_.end(), same); w != woken_.end()) {
    w->animation = nullptr;
    return;
  }
  auto p = std::lower_bound(playing_.begin(), playing_.end(), animation.made_,
                            [](const Listed& l, std::uint64_t made) { return l.made < made; });
  if (p != playing_.end() && same(*p)) {
    p->animation = nullptr;
  }
}

void AnimationSystem::wake(Animation& animation) {
  if (!animation.listed_) {
    animation.listed_ = true;
    woken_.push_back(Listed{animation.made_, &animation});
  }
}

void AnimationSystem::animate(World& world) {
  if (!woken_.empty()) {
    auto earlier = [](const Listed& a, const Listed& b) { return a.made < b.made; };
    std::sort(woken_.begin(), woken_.end(), earlier);
    const auto middle = static_cast<std::ptrdiff_t>(playing_.size());
    const bool after = playing_.empty() || playing_.back().made < woken_.front().made;
    playing_.insert(playing_.end(), woken_.begin(), woken_.end());
    if (!after) {
      std::inplace_merge(playing_.begin(), playing_.begin() + middle, playing_.end(), earlier);
    }
    woken_.clear();
  }
  const float deltaTime = world.time().deltaTime();
  // Animations that join meanwhile wait in woken_, and ones destroyed leave a gap: the list
  // holds still while the pass runs, which closes the gaps behind it.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    prefetchAhead(i);
    const Listed& l = playing_[i];
    Animation* animation = l.animation;
    if (animation == nullptr) {
      continue;
    }
    if (animation->enabledStates_ > 0 && animation->isActiveAndEnabled()) {
      animation->advance(deltaTime);
    }
    if (animation->enabledStates_ == 0) {
      animation->listed_ = false;
      continue;
    }
    if (&playing_[kept] != &l) {
      playing_[kept] = l;
    }
    ++kept;
  }
  playing_.resize(kept);
}

// Each Animation's memory lies apart from the next one's, and its enabled state elsewhere again:
// the pass asks for them a few Animations ahead, in two stages, as the second reads a pointer
// that the first fetched.
void AnimationSystem::prefetchAhead(std::size_t next) const {
  constexpr std::size_t kAnimationAhead = 8;
  constexpr std::size_t kStateAhead = 4;
  if (next + kAnimationAhead < playing_.size()) {
    if (const Animation* a = playing_[next + kAnimationAhead].animation) {
      prefetchObject(a);
    }
  }
  if (next + kStateAhead < playing_.size()) {
    if (const Animation* a = playing_[next + kStateAhead].animation) {
      a->prefetchEnabledStates();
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
