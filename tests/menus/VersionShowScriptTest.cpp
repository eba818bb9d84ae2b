/*
 * Checks that the version label writes "V" and its version into the text component on the same
 * object. The second test leaves that text out and covers both ways the gap shows: the content
 * check throws, while a scene started without the check only logs it.
 */
#include "menus/VersionShowScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/gui/Text.h"
#include "engine/scene/ComponentType.h"
#include "menus/MenuWorld.h"

namespace test {
namespace {

class VersionShowScriptTest : public MenuWorld {};

TEST_F(VersionShowScriptTest, TheLabelIsVAndTheVersion) {
  // An empty version must give a bare "V". The placeholder text proves that the label replaces
  // what was there and does not add to it.
  for (const char* version : {"1.0", "", "2.3 beta"}) {
    startScene(1, [version](engine::World& w) {
      engine::SceneObject& o = w.createObject("Version");
      o.addComponent<engine::Text>().text = "placeholder";
      o.addComponent<VersionShowScript>().version = version;
    });
    EXPECT_EQ(world.find("Version")->getComponent<engine::Text>()->text,
              std::string("V") + version);
  }
}

TEST_F(VersionShowScriptTest, ALabelWithoutItsTextIsRefusedWhenTheContentLoads) {
  startScene(1,
             [](engine::World& w) { w.createObject("Version").addComponent<VersionShowScript>(); });
  const auto& label = *world.find("Version")->getComponent<VersionShowScript>();
  EXPECT_THROW(engine::componentTypeOf<VersionShowScript>().check(label), std::invalid_argument);
  EXPECT_EQ(linesStartingWith("MissingReference in VersionShowScript.setUp").size(), 1u)
      << "without the check, set-up is logged and the scene goes on";
}

}  // namespace
}  // namespace test
