/*
 * Registers two scenes, each filled by a function that creates one object with one behaviour; the
 * first logs its start and schedules the move to the second, which only logs.
 */
#include "apps/stagbow/DemoScenes.h"

#include "engine/World.h"

namespace {

class DemoSplash : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<DemoSplash>& t) {
    t.name("DemoSplash").operation("LoadNextScene", &DemoSplash::LoadNextScene);
  }
  void setUp() override {
    world().log().write("start scene live at frame " + std::to_string(world().time().frameCount()));
    schedule("LoadNextScene", 3.0f);
  }
  // Index 1 is "Menu" because demoBuildList adds it second; reordering the scenes there would
  // change the target.
  void LoadNextScene() { world().loadScene(1); }
};

class DemoMenu : public engine::Behaviour {
 public:
  void setUp() override {
    world().log().write("menu scene live at frame " + std::to_string(world().time().frameCount()));
  }
};

}  // namespace

engine::BuildList demoBuildList() {
  engine::BuildList build;
  build.add("Start", [](engine::World& w) { w.createObject("Splash").addComponent<DemoSplash>(); });
  build.add("Menu", [](engine::World& w) { w.createObject("Menu").addComponent<DemoMenu>(); });
  return build;
}
