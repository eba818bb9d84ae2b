#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class Animation;

// Moves the world's Animation components on, once a frame after afterStep(): each one that is
// enabled on an active object, in creation order, by the frame's scaled time.
class AnimationSystem : public EngineSystem {
 public:
  // The world's animation system; the first call adds it.
  static AnimationSystem& of(World& world);

  // Every Animation adds itself when it is made; destroyed ones drop out by themselves.
  void add(Animation& animation);
  void animate(World& world) override;

 private:
  std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
