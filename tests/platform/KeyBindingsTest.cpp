/*
 * Checks how named keys, pad buttons and sticks are combined into the axes and keys that the game
 * reads. Presses go in with the world, stick values are only stored, and beginFrame turns both
 * into the world's input for the coming frame. Since that input belongs to the world, it outlasts
 * any one set of bindings.
 */
#include "platform/shared/KeyBindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineFixture.h"

using platform::KeyBindings;

namespace {

class KeyBindingsTest : public test::EngineFixture {
 protected:
  void frame() {
    bindings.beginFrame(world);
    world.runFrame(kFrame);
  }
  float axis(const char* name) { return world.input().axis(name); }

  KeyBindings bindings;
};

// Sticks and keys together: what each axis reads from the controls held.
TEST_F(KeyBindingsTest, SticksAndKeysAddUpOnTheAxes) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    std::vector<std::pair<const char*, float>> sticks;
    const char* axis;
    float expected;
  };
  const Case cases[] = {
      {"stick forward", {}, {{"LeftStickY", -0.6f}}, "Vertical", 0.6f},  // up is negative on a pad
      {"stick and key, at most 1", {"W"}, {{"LeftStickY", -0.6f}}, "Vertical", 1.0f},
      {"stick against key", {"D"}, {{"LeftStickX", -0.5f}}, "Horizontal", 0.5f},
      {"inside the dead zone", {}, {{"LeftStickX", 0.1f}}, "Horizontal", 0.0f},
      {"turning stick", {}, {{"RightStickX", 0.5f}}, "Mouse X", 0.5f},
      {"turning stick, up", {}, {{"RightStickY", -0.5f}}, "Mouse Y", 0.5f},
      {"left trigger", {}, {{"LeftTrigger", 0.7f}}, "Fire1", 0.7f},
      {"F1 over the trigger", {"F1"}, {{"LeftTrigger", 0.7f}}, "Fire1", 1.0f},
      {"F2", {"F2"}, {}, "Fire2", 1.0f},
      {"beyond the stick's range", {}, {{"LeftStickX", 3.0f}}, "Horizontal", 1.0f},
  };
  for (const Case& c : cases) {
    // Each case has new bindings but shares the fixture's world.
    KeyBindings fresh;
    for (const char* k : c.keys) {
      fresh.press(world, k, true);
    }
    for (const auto& [name, value] : c.sticks) {
      fresh.setStick(name, value);
    }
    // The axes can be read straight after beginFrame, so no world frame is run.
    fresh.beginFrame(world);
    EXPECT_FLOAT_EQ(axis(c.axis), c.expected) << c.what;
    // The next case starts from rest.
    for (const char* k : c.keys) {
      fresh.press(world, k, false);
    }
    // The release must go through one more beginFrame, which writes the axes back to rest.
    // Otherwise the shared world would carry this case's values into the next.
    fresh.releaseSticks();
    fresh.beginFrame(world);
  }
}

TEST_F(KeyBindingsTest, TheRightTriggerFiresAndThePadsButtonsAreTheGamesKeys) {
  bindings.setStick("RightTrigger", 0.9f);
  frame();
  EXPECT_TRUE(world.input().key("LeftControl"));
  // The trigger counts as a held key only past some point between 0.2 and 0.9, so a light pull
  // does not fire.
  bindings.setStick("RightTrigger", 0.2f);
  frame();
  EXPECT_FALSE(world.input().key("LeftControl"));

  const std::pair<const char*, const char*> buttons[] = {
      {"PadA", "Space"}, {"PadX", "RightControl"}, {"PadB", "Escape"}};
  for (const auto& [button, key] : buttons) {
    bindings.press(world, button, true);
    frame();
    EXPECT_TRUE(world.input().key(key)) << button;
    bindings.press(world, button, false);
    frame();
    EXPECT_FALSE(world.input().key(key)) << button;
  }
}

TEST_F(KeyBindingsTest, HeldControlKeepsFiringWhenTheTriggerLetsGo) {
  // Two controls hold the same key here, and it may come up only when neither holds it any more.
  bindings.press(world, "LeftControl", true);
  bindings.setStick("RightTrigger", 1.0f);
  frame();
  bindings.setStick("RightTrigger", 0.0f);
  frame();
  EXPECT_TRUE(world.input().key("LeftControl"));
}

TEST_F(KeyBindingsTest, AKeyTappedBetweenTwoTicksMovesForOne) {
  bindings.press(world, "W", true);
  bindings.press(world, "W", false);
  // Both the press and the release came before this frame, yet the tap must still count for one
  // whole frame and be gone in the next.
  frame();
  EXPECT_EQ(axis("Vertical"), 1.0f);
  frame();
  EXPECT_EQ(axis("Vertical"), 0.0f);
}

TEST_F(KeyBindingsTest, OnlyTheTablesNamesAreRead) {
  for (const char* name : {"W", "Up", "F2", "Space", "PadB"}) {
    EXPECT_TRUE(KeyBindings::binds(name)) << name;
  }
  // Names are matched exactly, so the lower-case w is unknown although W is bound. Pressing an
  // unknown name is allowed and must move nothing.
  for (const char* name : {"KeyW", "F5", "", "w"}) {
    EXPECT_FALSE(KeyBindings::binds(name)) << name;
    bindings.press(world, name, true);
  }
  frame();
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
}

}  // namespace
