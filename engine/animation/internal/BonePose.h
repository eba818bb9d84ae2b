#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Transform.h"

namespace engine {

class Animation;

// The pose source of one bone: the Animations that pose it, each with its binding of the bone.
// An Animation holds its pose back until one of its bones is read; reading a bone blends into
// it every pose held back since it was last read, oldest first, so that the bone ends as the
// passes writing at once would have left it.
class BonePose final : public PoseSource {
 public:
  // poseCount counts the poses made in the world; a pose made later has a higher count.
  BonePose(Transform& bone, const std::uint64_t& poseCount, std::size_t slot);
  BonePose(const BonePose&) = delete;
  BonePose& operator=(const BonePose&) = delete;
  ~BonePose();

  // Null once the bone is gone.
  Transform* bone() const { return bone_; }
  std::size_t slot() const { return slot_; }
  void setSlot(std::size_t slot) { slot_ = slot; }
  void add(Animation& animation, std::uint32_t binding);
  void remove(const Animation& animation);
  bool empty() const { return posers_.empty(); }

  void settle(Transform& bone) override;
  void forget(Transform& bone) override;

 private:
  struct Poser {
    Animation* animation;
    std::uint32_t binding;
  };

  Transform* bone_;
  const std::uint64_t* poseCount_;
  std::uint64_t settled_;  // every pose counted up to this is in the bone
  std::size_t slot_;       // in the AnimationSystem's list
  std::vector<Poser> posers_;
};

}  // namespace engine
