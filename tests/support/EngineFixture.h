#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/math/Vector2.h"
#include "engine/scene/World.h"

namespace test {

// A world driven by hand at 60 frames per second.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void stepFrames(int n = 1) { world.runFrames(n, kFrame); }
  void stepSeconds(double seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60.0))); }
  engine::SceneObject& spawn(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.createObject(name);
    if (parent != nullptr) {
      o.transform().setParent(&parent->transform(), false);
    }
    return o;
  }
  // A finger down for a frame, then up for a frame, at a point in GUI pixels (origin at the top
  // left; touches count from the bottom left).
  void tapAtGui(engine::Vector2 gui) {
    const auto h = static_cast<float>(world.screen().height());
    world.input().touchDown(0, {gui.x, h - gui.y});
    stepFrames(1);
    world.input().touchUp(0, {gui.x, h - gui.y});
    stepFrames(1);
  }
  const std::vector<std::string>& logLines() { return world.log().lines(); }
  // Log lines that start with the prefix, in order.
  std::vector<std::string> linesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : world.log().lines()) {
      if (l.rfind(prefix, 0) == 0) {
        out.push_back(l);
      }
    }
    return out;
  }

  engine::World world;
};

// Writes "<label> <callback>" to the log for every engine callback it receives.
class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::string name) : label(std::move(name)) {}

  static void describe(engine::ComponentTypeBuilder<Recorder>& t) {
    t.name("Recorder").operation("ping", &Recorder::ping).operation("named", &Recorder::named);
  }

  void onLoad() override { note("onLoad"); }
  void setUp() override { note("setUp"); }
  void step() override { note("step"); }
  void afterStep() override { note("afterStep"); }
  void guiPass() override {
    static const char* kinds[] = {"layout", "press", "release", "repaint"};
    note(std::string("gui ") + kinds[static_cast<int>(engine::Gui::of(world()).event().type)]);
  }
  void onFocus(bool focused) override { note(focused ? "focus gained" : "focus lost"); }
  void ping() { note("ping"); }
  void named(const std::string& s) { note("named " + s); }

  std::string label;

 private:
  void note(const std::string& what) { world().log().write(label + " " + what); }
};

}  // namespace test
