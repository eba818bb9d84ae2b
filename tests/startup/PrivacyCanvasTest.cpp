/*
 * Wires a privacy canvas to its text and two listed menus, then checks their active flags and the
 * stored "Privacy" entry after set-up and after each button. Set-up already records consent and
 * shows the menus; opening swaps the menus for the text, and done swaps them back and records
 * consent again. The references are assigned after the component is added but before the first
 * frame, because that frame runs the set-up that uses them.
 */
#include "startup/PrivacyCanvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/Device.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

// Must match the text the canvas logs; a stale string would still satisfy the rows that expect a
// count of 0.
constexpr const char* kOfflineNotice = "Put your functionality here";

// The menu scene's canvases: the privacy canvas, two menu canvases it lists and one it does not.
class PrivacyCanvasTest : public EngineFixture {
 protected:
  void build(bool menusActive = false) {
    privacy = &spawn("PrivacyText");
    mainMenu = &spawn("MainMenu");
    levelMenu = &spawn("LevelMenu");
    unlisted = &spawn("ShareCanvas");
    for (engine::SceneObject* o : {mainMenu, levelMenu}) {
      o->setActive(menusActive);
    }
    unlisted->setActive(false);
    canvas = &spawn("Privacy").addComponent<PrivacyCanvas>();
    canvas->privacyCanvas = *privacy;
    canvas->menuCanvases = {*mainMenu, *levelMenu};
    stepFrames(1);
  }

  engine::SceneObject* privacy = nullptr;
  engine::SceneObject* mainMenu = nullptr;
  engine::SceneObject* levelMenu = nullptr;
  engine::SceneObject* unlisted = nullptr;
  PrivacyCanvas* canvas = nullptr;
};

TEST_F(PrivacyCanvasTest, EveryStartRecordsConsentAndShowsTheMenusAtOnce) {
  const struct {
    const char* name;
    std::optional<std::string> stored;
  } cases[] = {{"fresh install", std::nullopt}, {"upgraded install", "true"}, {"other", "no"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.store().deleteKey("Privacy");
    if (c.stored) {
      world.store().setString("Privacy", *c.stored);
    }
    build();
    EXPECT_EQ(world.store().getString("Privacy"), "true");
    EXPECT_FALSE(privacy->activeSelf());
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_TRUE(levelMenu->activeSelf());
    // The next row spawns the same names again, so this set is removed at once. The list is
    // complete before the loop destroys anything, so canvas is still valid when its object is
    // taken.
    for (engine::SceneObject* o : {privacy, mainMenu, levelMenu, unlisted, &canvas->object()}) {
      world.destroyNow(*o);
    }
  }
}

TEST_F(PrivacyCanvasTest, OpenThenDoneRestoresExactlyTheListedMenus) {
  build(true);
  // Kept opposite to what each step does to the listed menus: active while they are hidden, then
  // inactive while they are shown. A change to the unlisted canvas would therefore be noticed in
  // both steps.
  unlisted->setActive(true);
  canvas->privacyOpenBtn();
  EXPECT_TRUE(privacy->activeSelf());
  EXPECT_FALSE(mainMenu->activeSelf());
  EXPECT_FALSE(levelMenu->activeSelf());
  EXPECT_TRUE(unlisted->activeSelf());
  unlisted->setActive(false);
  // Set-up has already stored "true", so the entry is removed to make sure the done button writes
  // it.
  world.store().deleteKey("Privacy");
  canvas->privacyDoneBtn();
  EXPECT_FALSE(privacy->activeSelf());
  EXPECT_TRUE(mainMenu->activeSelf());
  EXPECT_TRUE(levelMenu->activeSelf());
  EXPECT_FALSE(unlisted->activeSelf());
  EXPECT_EQ(world.store().getString("Privacy"), "true");
}

TEST_F(PrivacyCanvasTest, TheOfflineNoteNeedsAnActiveAdObjectAndNoNetwork) {
  const struct {
    const char* name;
    bool adObject;
    bool adObjectActive;
    bool online;
    bool noted;
  } cases[] = {
      {"ad object, offline", true, true, false, true},
      {"ad object, online", true, true, true, false},
      {"inactive ad object, offline", true, false, false, false},
      {"no ad object, offline", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate world for each row starts with an empty log, so counts do not add up across rows.
    engine::World w;
    if (c.adObject) {
      w.createObject("AdCallScriptHolder").setActive(c.adObjectActive);
    }
    w.device().setReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                        : engine::NetworkReachability::NotReachable);
    auto& p = w.createObject("Privacy").addComponent<PrivacyCanvas>();
    p.privacyCanvas = w.createObject("PrivacyText");
    w.runFrame(kFrame);  // set-up
    p.privacyOpenBtn();
    p.privacyDoneBtn();
    // Set-up, open and done are the three occasions to log, which gives 3 when offline with an
    // active ad object. Missing either condition gives 0.
    EXPECT_EQ(w.log().count(kOfflineNotice), c.noted ? 3u : 0u);
  }
}

TEST_F(PrivacyCanvasTest, TheRewardedSceneIsSceneTwo) {
  engine::BuildList list;
  for (int i = 0; i < 3; ++i) {
    list.add("Scene" + std::to_string(i), [](engine::World&) {});
  }
  world.setBuildList(std::move(list));
  // Starting in scene 1 means index 2 is reached only if the button loads it.
  ASSERT_TRUE(world.start(1));
  build();
  canvas->OpenRewardedScene();
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), 2);
}

}  // namespace
}  // namespace test
