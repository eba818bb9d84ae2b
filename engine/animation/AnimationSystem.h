#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Animation;
class BonePose;
class Transform;

// Moves the world's Animation components on, once a frame after afterStep(): each one that is
// enabled on an active object, in creation order, by the frame's scaled time.
//
// The bones' poses are held back until a bone is read (see Animation), so a frame of models
// whose bones nobody reads costs only the clips' times and weights. Animations with no enabled
// state are not read at all.
class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The world's animation system; the first call adds it.
  static AnimationSystem& of(World& world);

  // Every Animation adds itself when it is made, and removes itself when it is destroyed.
  void add(Animation& animation);
  void remove(Animation& animation);
  // An Animation that has an enabled state again joins the pass; it leaves once it has none.
  void wake(Animation& animation);
  void animate(World& world) override;

  // The pose source of a bone, made for its first Animation.
  BonePose& bonePose(Transform& bone);
  // The Animation poses the bone no more; the source goes with the last.
  void leave(BonePose& pose, const Animation& animation);
  // Counts a pose held back, and gives it its place in the order of poses.
  std::uint64_t nextPose() { return ++poses_; }

 private:
  void prefetchAhead(std::size_t next) const;
  // An Animation in the pass, with its place in the order they were made (so that keeping the
  // order reads no Animation); null once destroyed.
  struct Listed {
    std::uint64_t made;
    Animation* animation;
  };
  std::vector<Listed> playing_;  // in the order made
  std::vector<Listed> woken_;    // joined since the last pass
  std::uint64_t made_ = 0;       // Animations made in the world
  std::uint64_t poses_ = 0;
  std::vector<std::unique_ptr<BonePose>> bonePoses_;
};

}  // namespace engine
