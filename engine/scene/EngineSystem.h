#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;

// An engine service that takes part in the frame (touch controls, physics, animation,
// rendering, GUI). A system that every world needs from its first frame registers a maker; the
// others are added by their first use.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once input is in and device notices are delivered, before any behaviour runs: for the
  // on-screen controls, which turn touches into axes and keys.
  virtual void readInput(World& /*world*/) {}
  virtual void physicsStep(World& /*world*/) {}
  virtual void animate(World& /*world*/) {}
  virtual void render(World& /*world*/) {}
  virtual void guiPasses(World& /*world*/) {}

  using Maker = std::function<std::unique_ptr<EngineSystem>(World&)>;
  // Every World made after this starts with one system made by maker.
  static bool registerForEveryWorld(Maker maker);
  static const std::vector<Maker>& everyWorld();
};

}  // namespace engine
