#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"
#include "platform/headless/HeadlessRunner.h"

class MarineTroopHitDownToRun;

namespace bench {

// A benchmark scene: the Sandbox's terrain and archer with N wolves copied from the scene's own
// wolf (the game's wolf template with its animation, physics and behaviours), in a ring 11 to
// 13.5 m around the archer. They start chasing at once; reset() puts them back on the ring, so
// a measurement that resets every few dozen frames never lets them reach the archer.
class ChaseScene {
 public:
  static constexpr int kFramesBetweenResets = 30;  // 6 m/s for 0.5 s: still 8 m away

  // The content is loaded once per process and shared by every scene.
  explicit ChaseScene(int wolves);
  ChaseScene(const ChaseScene&) = delete;
  ChaseScene& operator=(const ChaseScene&) = delete;

  engine::World& world() { return world_; }
  int wolves() const { return static_cast<int>(starts_.size()); }
  // One headless frame, as the program runs it.
  void frame() { runner_->run(1); }
  // Every wolf back at its start, facing the archer.
  void reset();
  // The wolves' chase behaviours, in creation order.
  const std::vector<MarineTroopHitDownToRun*>& chasers() const { return chasers_; }

 private:
  struct Start {
    engine::Transform* transform;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };

  engine::World world_;
  std::unique_ptr<platform::HeadlessRunner> runner_;
  std::vector<Start> starts_;
  std::vector<MarineTroopHitDownToRun*> chasers_;
};

}  // namespace bench
