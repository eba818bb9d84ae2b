#pragma once

namespace engine::ads {

class AdSimulation;

// One network's client library in a world, made by AdSimulation::library on first use. The
// hooks run at the fixed point of every frame, around the events that fall due there.
class AdLibrary {
 public:
  explicit AdLibrary(AdSimulation& simulation) : simulation_(simulation) {}
  virtual ~AdLibrary() = default;
  AdLibrary(const AdLibrary&) = delete;
  AdLibrary& operator=(const AdLibrary&) = delete;

  AdSimulation& simulation() const { return simulation_; }

  virtual void beforeEvents() {}
  virtual void afterEvents() {}

 private:
  AdSimulation& simulation_;
};

}  // namespace engine::ads
