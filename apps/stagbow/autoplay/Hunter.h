#pragma once

#include <vector>

#include "apps/stagbow/autoplay/PadDriver.h"
#include "apps/stagbow/autoplay/StickDriver.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class World;
}
class LevelClearWatcher;

namespace autoplay {

class Tapper;

// Hunts the animals of a level with the on-screen controls: picks the nearest animal of the
// level's collection that is still alive, turns the aiming mark onto it with the touch pad,
// walks toward it with the joystick until it is in range and nothing stands in the way, and
// taps the fire control; then it keeps the mark on the animal until the shot is resolved, 3 s
// after the tap. Hostile animals (the enemy tags) cannot be killed, so it keeps clear of those
// that have not noticed the archer yet, and it steps aside when it walks into an obstacle.
class Hunter {
 public:
  static constexpr float kShootRange = 25.0f;      // metres
  static constexpr float kHostileCaution = 22.0f;  // metres from a dormant hostile animal
  static constexpr double kShotResolves = 3.25;    // seconds of game time after the tap
  static constexpr double kPatience = 60.0;        // seconds on one animal before trying another

  Hunter(int stickFingerId, int padFingerId) : stick_(stickFingerId), pad_(padFingerId) {}

  // One frame of the hunt in the level the watcher clears.
  void step(engine::World& world, const LevelClearWatcher& watcher, Tapper& tapper);
  // Lets go of the stick and the pad: a screen covers the level, or the level is left.
  void release(engine::World& world);
  // After each frame.
  void afterFrame(engine::World& world);
  // A new level, or the same one again.
  void reset();

 private:
  struct Quarry {
    engine::Ref<engine::SceneObject> animal;
    engine::Vector3 centre;  // world space
    float radius = 0.0f;     // metres
  };

  static std::vector<Quarry> quarry(const LevelClearWatcher& watcher);
  static std::vector<engine::Vector3> dormantHostiles(engine::World& world);
  const Quarry* choose(const std::vector<Quarry>& all, engine::Vector3 player,
                       const std::vector<engine::Vector3>& hostiles, double now);
  engine::Vector3 walkDirection(engine::Vector3 player, engine::Vector3 toTarget, bool approach,
                                const std::vector<engine::Vector3>& hostiles, double now);

  StickDriver stick_;
  PadDriver pad_;
  engine::Ref<engine::SceneObject> target_;
  double targetSince_ = 0;
  std::vector<engine::Ref<engine::SceneObject>> skipped_;
  double shotAt_ = -1e9;  // game time of the last tap on the fire control
  // Walking into an obstacle: where the archer was when last checked, and the way out.
  bool walking_ = false;
  engine::Vector3 checkedAt_;
  double checkTime_ = 0;
  double sidestepUntil_ = -1;
  float sidestepSide_ = 1.0f;
  int sidesteps_ = 0;
};

}  // namespace autoplay
