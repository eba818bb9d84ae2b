#pragma once

#include <string>
#include <thread>

#include "engine/adclients/AdSimulation.h"
#include "support/EngineFixture.h"

namespace test {

// A behaviour that owns handlers in the ad tests: it notes what it hears in the log, with the
// thread it heard it on.
class AdListener : public engine::Behaviour {
 public:
  void note(const std::string& what) {
    const bool main = std::this_thread::get_id() == mainThread;
    world().log().write(what + (main ? "" : " [worker]"));
  }
  std::thread::id mainThread = std::this_thread::get_id();
};

class AdFixture : public EngineFixture {
 protected:
  engine::ads::AdSimulation& sim() { return engine::ads::AdSimulation::of(world); }
  void rule(const std::string& json) { sim().config().add(engine::ads::AdRulePatch::parse(json)); }
  AdListener& listener(const std::string& name = "listener") {
    return spawn(name).addComponent<AdListener>();
  }
  // Taps the shown ad's close button (touches count from the bottom-left corner).
  void tapClose() {
    const engine::Rect r =
        engine::ads::ShownAd::closeButton(world.screen().width(), world.screen().height());
    const engine::Vector2 at{r.x + r.width / 2,
                             static_cast<float>(world.screen().height()) - (r.y + r.height / 2)};
    world.input().touchDown(7, at);
    stepFrames(1);
    world.input().touchUp(7, at);
    stepFrames(1);
  }
};

}  // namespace test
