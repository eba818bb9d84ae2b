#include "engine/animation/internal/BonePose.h"

#include <algorithm>

#include "engine/animation/Animation.h"

namespace engine {

BonePose::BonePose(Transform& bone, const std::uint64_t& poseCount, std::size_t slot)
    : bone_(&bone), poseCount_(&poseCount), settled_(poseCount), slot_(slot) {
  bone.setPoseSource(this);
}

BonePose::~BonePose() {
  if (bone_ != nullptr) {
    bone_->setPoseSource(nullptr);
  }
}

void BonePose::add(Animation& animation, std::uint32_t binding) {
  posers_.push_back(Poser{&animation, binding});
}

void BonePose::remove(const Animation& animation) {
  std::erase_if(posers_, [&](const Poser& p) { return p.animation == &animation; });
}

void BonePose::settle(Transform& bone) {
  for (const Poser& p : posers_) {
    // The bone may be computed from now on: each poser marks it stale again when it next
    // holds a pose back.
    p.animation->boneRead_ = true;
  }
  const std::uint64_t since = settled_;
  if (since == *poseCount_) {
    return;
  }
  // First, so that the writes below do not settle the bone again.
  settled_ = *poseCount_;
  // The held-back poses in the order they were made: a bone has a few posers at most.
  std::uint64_t applied = since;
  for (;;) {
    const Poser* next = nullptr;
    for (const Poser& p : posers_) {
      const std::uint64_t made = p.animation->heldPose_;
      if (made > applied && (next == nullptr || made < next->animation->heldPose_)) {
        next = &p;
      }
    }
    if (next == nullptr) {
      return;
    }
    applied = next->animation->heldPose_;
    next->animation->poseBone(next->binding, bone);
  }
}

void BonePose::forget(Transform& /*bone*/) {
  bone_ = nullptr;
}

}  // namespace engine
