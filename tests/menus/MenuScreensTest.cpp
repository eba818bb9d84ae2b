/*
 * Builds a scene with a MenuScreens component over three screens, of which "Main" starts active,
 * and checks which are active after a button press or a direct Show().
 */
#include "menus/MenuScreens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/gui/Button.h"
#include "engine/scene/ComponentType.h"
#include "menus/MenuWorld.h"

namespace test {
namespace {

class MenuScreensTest : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    startScene(1, [](engine::World& w) {
      auto& screens = w.createObject("Screens").addComponent<MenuScreens>();
      for (const char* name : {"Main", "Characters", "Levels"}) {
        engine::SceneObject& s = w.createObject(name);
        s.setActive(std::string(name) == "Main");
        screens.screens.emplace_back(&s);
      }
      // The main screen's button to the character screen.
      auto& button = w.find("Main")->addComponent<engine::Button>();
      button.rect = {100, 100, 200, 80};
      button.target = w.find("Screens");
      // The button finds its operation by this name, so the tap below also tests that MenuScreens
      // offers "Show" to content.
      button.operation = "Show";
      button.argument = engine::Button::Argument::String;
      button.stringArgument = "Characters";
    });
  }
  MenuScreens& screens() { return *world.find("Screens")->getComponent<MenuScreens>(); }
  // Joins the names of all active screens, so a screen left on by mistake gives something like
  // "Main,Levels" and fails the comparison.
  std::string active() {
    std::string names;
    for (const auto& s : screens().screens) {
      if (s->activeSelf()) {
        names += (names.empty() ? "" : ",") + s->name();
      }
    }
    return names;
  }
};

TEST_F(MenuScreensTest, ShowingAScreenHidesTheOthers) {
  tap({100, 100, 200, 80});
  EXPECT_EQ(active(), "Characters");
  screens().Show("Levels");
  EXPECT_EQ(active(), "Levels");
  screens().Show("Main");
  EXPECT_EQ(active(), "Main");
}

TEST_F(MenuScreensTest, AnUnknownScreenChangesNothing) {
  EXPECT_THROW(screens().Show("Shop"), std::invalid_argument);
  // The name has to be looked up before any screen is hidden, or "Main" would be gone by now.
  EXPECT_EQ(active(), "Main");
}

TEST_F(MenuScreensTest, TwoScreensOfOneNameAreRefusedWhenTheContentLoads) {
  // Lists the same object twice, which is enough for two entries to share a name.
  screens().screens.push_back(screens().screens.front());
  EXPECT_THROW(engine::componentTypeOf<MenuScreens>().check(screens()), std::invalid_argument);
}

}  // namespace
}  // namespace test
