// The player's settings in the real content: the Sandbox played with them, and the menu
// scene's settings screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/math/Rect.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/SettingsPanel.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"
#include "player/PlayerRelativeControl.h"
#include "state/FireButtonState.h"
#include "state/GameState.h"
#include "support/EngineFixture.h"
#include "support/MenuSceneFixture.h"

namespace {

using engine::Rect;

// Checks that stored player settings change what the game draws and how it answers touches. The
// gameplay tests write a touch script as JSON lines, put settings in the store, start the Sandbox
// with both and step frames, then read the draw list, the input axes or the transforms. The menu
// test instead taps the settings screen and follows its values into the store and back. GameState
// is shared by all runs in the process, so a run has to finish its frames before the next one is
// constructed.
const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

using Stored = std::map<std::string, std::string>;

// Each event ends in a newline, so calls can be joined with + into one script; all use finger 0.
std::string touch(double at, const char* kind, float x, float y) {
  return R"({"at": )" + std::to_string(at) + R"(, "touch": ")" + kind + R"(", "id": 0, "x": )" +
         std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}\n";
}

// A swipe on the touch pad (the right half) by (dx, dy) pixels over one second.
std::string swipe(float dx, float dy) {
  // The finger goes down at 0.5 s, moves ten times from 0.6 to 1.5 s and lifts at 1.6 s. With dx =
  // 480 each move adds 48 pixels, from x = 748 to 1180.
  std::string script = touch(0.5, "down", 700, 400);
  for (int i = 1; i <= 10; ++i) {
    script += touch(0.5 + 0.1 * i, "move", 700 + dx * static_cast<float>(i) / 10.0f,
                    400 + dy * static_cast<float>(i) / 10.0f);
  }
  return script + touch(1.6, "up", 700 + dx, 400 + dy);
}

// The Sandbox from the content folder on a 1280 x 800 screen, with strings stored first
// ("TouchSensitivity" as a float), driven by the headless runner.
class SandboxRun {
 public:
  SandboxRun(const Stored& stored, const std::string& script) : runner_(world, 1) {
    GameState::resetToProgramStart();
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(1280, 800);
    // The settings go in before the world starts, so the scene finds them from its first frame.
    for (const auto& [key, value] : stored) {
      if (key == "TouchSensitivity") {
        world.store().setFloat(key, std::stof(value));
      } else {
        world.store().setString(key, value);
      }
    }
    runner_.setScript(platform::InputScript::parse(script, "script"));
    const std::optional<int> sandbox = world.buildList().indexOf("Sandbox");
    if (!sandbox || !world.start(*sandbox)) {
      throw std::runtime_error("the build list has no Sandbox");
    }
  }
  ~SandboxRun() { GameState::resetToProgramStart(); }

  void run(int frames) { runner_.run(frames); }

  // Where the last repaint drew the texture; fails the test when it did not.
  Rect drawnAt(const std::string& texture) {
    for (const engine::DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      // The kind is tested first, so the texture pointer is followed only for texture commands.
      // The first match wins if a texture is drawn more than once.
      if (c.kind == engine::DrawCommand::Kind::Texture && c.texture->name() == texture) {
        return c.rect;
      }
    }
    ADD_FAILURE() << texture << " is not drawn";
    return {};
  }
  PlayerRelativeControl& mover() { return *world.findComponent<PlayerRelativeControl>(); }

  // Declared before runner_, which is constructed from it: members are built in this order and
  // destroyed in reverse.
  engine::World world;

 private:
  platform::HeadlessRunner runner_;
};

bool overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 with
  // width 10 against x 10 fails on 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Degrees in (-180, 180].
float signedAngle(float degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so a single correction is enough:
  // 337.5 becomes -22.5, and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) {
    a -= 360.0f;
  } else if (a <= -180.0f) {
    a += 360.0f;
  }
  return a;
}

TEST(SettingsScenarioTest, LeftHandedPutsTheJoystickWhereTheFireButtonWas) {
  SandboxRun right({}, "");
  right.run(2);
  SandboxRun left({{"LeftHanded", "True"}}, "");
  left.run(2);
  const Rect fire = right.drawnAt("touchFire");
  const Rect stick = right.drawnAt("touchJoystickBase");
  ASSERT_GT(fire.x, 640.0f) << "the fire button starts on the right";
  ASSERT_LT(stick.x, 640.0f);

  const Rect mirroredStick = left.drawnAt("touchJoystickBase");
  const Rect mirroredFire = left.drawnAt("touchFire");
  EXPECT_TRUE(overlap(mirroredStick, fire)) << "the joystick rests where fire was";
  EXPECT_TRUE(overlap(mirroredFire, stick)) << "fire is where the joystick rested";
  // Mirroring swaps the margins: a button at x = 1000 and 200 wide, 80 from the right edge, would
  // land at x = 80.
  EXPECT_NEAR(mirroredFire.x, 1280.0f - fire.x - fire.width, 1e-2f);
  EXPECT_EQ(mirroredFire.y, fire.y);
  for (const char* button : {"touchJump", "touchScopeIn"}) {
    EXPECT_LT(left.drawnAt(button).x, 640.0f) << button << " on the left";
  }
}

TEST(SettingsScenarioTest, LeftHandedAThumbOnTheJoystickWhereFireWasDoesNotShoot) {
  // The middle of the combat controller's own fire area, on the right; the joystick there.
  SandboxRun left({{"LeftHanded", "True"}},
                  touch(0.5, "down", 1152, 104) + touch(0.6, "move", 1152, 200));
  // Both flags latch and are sampled after every frame, so a shot that lasts a single frame still
  // counts.
  bool shot = false;
  bool walked = false;
  for (int frame = 0; frame < 90; ++frame) {
    left.run(1);
    shot = shot || FireButtonState::fireSelected;
    walked = walked || left.world.input().axis("Vertical") > 0.5f;
  }
  // Walking proves that the touch reached the joystick; without it, a touch that hit nothing would
  // also pass the check below.
  EXPECT_TRUE(walked);
  EXPECT_FALSE(shot);
}

TEST(SettingsScenarioTest, TheSensitivityScalesTheTurnPerSwipedDistance) {
  const struct {
    const char* stored;  // null: absent
    float turn;          // degrees, of a swipe of 480 pixels
  } cases[] = {{nullptr, 45.0f}, {"0.5", 22.5f}, {"2", 90.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Stored stored;
    // With no key stored the default applies, and the expected 45 degrees make it equal to a
    // sensitivity of 1: half gives 22.5, double gives 90.
    if (c.stored != nullptr) {
      stored["TouchSensitivity"] = c.stored;
    }
    SandboxRun run(stored, swipe(480, 0));
    // The run has to outlast the last move at 1.5 s, or the turn would be measured short.
    run.run(120);
    EXPECT_NEAR(signedAngle(run.world.find("Player")->transform().eulerAngles().y), c.turn, 0.5f);
  }
}

TEST(SettingsScenarioTest, InvertedLookFlipsTheTilt) {
  float tilt[2] = {};
  for (const bool inverted : {false, true}) {
    Stored stored;
    if (inverted) {
      stored["InvertLook"] = "True";
    }
    SandboxRun run(stored, swipe(0, 200));
    run.run(120);
    tilt[inverted ? 1 : 0] = signedAngle(run.mover().cameraPivot->localEulerAngles().x);
  }
  // Without a real tilt here, two views that never moved would pass the mirror check below as 0
  // and -0.
  EXPECT_GT(std::abs(tilt[0]), 2.0f) << "a swipe up tilts the view";
  EXPECT_NEAR(tilt[1], -tilt[0], 0.05f);
}

class MenuSettingsTest : public test::MenuSceneFixture {
 protected:
  void tap(const Rect& r) {
    // GUI rectangles count y from the top, touches from the bottom. The settings button at y =
    // 564, 64 high, is touched at 800 - 596 = 204, with x = 640.
    const engine::Vector2 at{r.x + 0.5f * r.width, 800.0f - (r.y + 0.5f * r.height)};
    world.input().touchDown(0, at);
    world.input().touchUp(0, at);
    stepFrames(1);
  }
  bool shown(const char* screen) { return static_cast<bool>(world.find(screen)); }
  bool textDrawn(const std::string& text) {
    for (const engine::DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      // The whole text has to match, so a longer label that merely contains "ON" does not count.
      if (c.kind == engine::DrawCommand::Kind::Text && c.text == text) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(MenuSettingsTest, TheMainMenusSettingsButtonOpensTheSettingsAndDoneComesBack) {
  const Rect settingsButton{490, 564, 300, 64};
  // The size has to match the fixture's screen, as does the 800 in tap, or the taps would miss the
  // controls.
  const SettingsPanel::Layout panel = SettingsPanel::layout(1280, 800);
  ASSERT_TRUE(shown("MainMenuCanvas"));
  tap(settingsButton);
  stepFrames(1);
  EXPECT_TRUE(shown("SettingsScreen"));
  EXPECT_FALSE(shown("MainMenuCanvas"));
  tap(panel.leftHanded);
  // Checked before Done is tapped: the switch writes to the store at once.
  EXPECT_EQ(world.store().getString("LeftHanded"), "True");
  tap(panel.done);
  stepFrames(1);
  EXPECT_TRUE(shown("MainMenuCanvas"));
  EXPECT_FALSE(shown("SettingsScreen"));

  // Shown again, it reads the store afresh.
  world.store().setString("InvertLook", "True");
  tap(settingsButton);
  stepFrames(1);
  ASSERT_TRUE(shown("SettingsScreen"));
  // LeftHanded was switched on by the tap and InvertLook only in the store, so an OFF here would
  // be a value kept from the first showing.
  EXPECT_FALSE(textDrawn("OFF")) << "both switches read ON now";
  // Rules out passing the check above merely because no switch text was drawn.
  EXPECT_TRUE(textDrawn("ON"));
}

}  // namespace
