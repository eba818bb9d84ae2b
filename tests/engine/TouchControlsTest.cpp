#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/controls/TouchButton.h"
#include "engine/controls/TouchControls.h"
#include "engine/controls/TouchPad.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/gui/Gui.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/ContentFolder.h"
#include "support/EngineFixture.h"

using engine::DrawCommand;
using engine::Rect;
using engine::TouchButton;
using engine::TouchControls;
using engine::TouchPad;
using engine::Vector2;
using engine::VirtualJoystick;
using test::EngineFixture;

namespace {

constexpr float kTolerance = 1e-5f;

// A behaviour with one immediate-mode GUI button, as the HUD's jump button is.
class GuiButtonProbe : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<GuiButtonProbe>& t) {
    t.name("GuiButtonProbe");
  }
  void guiPass() override {
    if (engine::Gui::of(world()).button(rect, "Jump")) {
      ++clicks;
    }
  }
  Rect rect;
  int clicks = 0;
};

const bool kProbeRegistered = engine::registerComponent<GuiButtonProbe>();

// A 1280 x 800 screen with the sandbox's kind of layout. Positions in the tests are touch
// pixels, from the bottom-left corner, as Input has them.
class TouchControlsTest : public EngineFixture {
 protected:
  void SetUp() override { world.screen().setSize(1280, 800); }

  VirtualJoystick& joystick() {
    auto& j = spawn("Joystick").addComponent<VirtualJoystick>();
    j.rect = {0.0f, 0.0f, 0.5f, 1.0f};  // the whole left half
    j.radius = 0.1f;                    // 80 pixels
    j.deadZone = 0.25f;                 // 20 pixels
    return j;
  }
  TouchPad& pad() {
    auto& p = spawn("Pad").addComponent<TouchPad>();
    p.sensitivity = 2.0f;
    return p;
  }
  // GUI pixels x 1024 to 1152, y 560 to 680: touch y 120 to 240.
  TouchButton& button(const std::string& key, const std::string& name = "Button") {
    auto& b = spawn(name).addComponent<TouchButton>();
    b.rect = {0.8f, 0.7f, 0.1f, 0.15f};
    b.key = key;
    return b;
  }
  static constexpr Vector2 kOnButton{1088, 180};

  void down(int id, Vector2 at) { world.input().touchDown(id, at); }
  void move(int id, Vector2 at) { world.input().touchMove(id, at); }
  void up(int id, Vector2 at) { world.input().touchUp(id, at); }
  float axis(const char* name) { return world.input().axis(name); }
  bool key(const char* name) { return world.input().key(name); }
};

// -------------------------------------------------------------------------- joystick

// The finger's offset from where it went down, in radii: nothing within the dead zone, then
// from 0 at its edge up to 1 at the rim, and never beyond the unit circle.
TEST_F(TouchControlsTest, TheJoystickHasADeadZoneAndStaysOnTheUnitCircle) {
  joystick();
  struct Case {
    const char* name;
    Vector2 downAt;
    Vector2 offset;  // pixels; the radius is 80 and the dead zone 20
    Vector2 value;
  };
  const Case cases[] = {
      {"resting where it went down", {300, 300}, {0, 0}, {0, 0}},
      {"inside the dead zone", {300, 300}, {0, 15}, {0, 0}},
      {"on the dead zone's edge", {300, 300}, {-20, 0}, {0, 0}},
      {"half way from the dead zone to the rim", {300, 300}, {0, 50}, {0, 0.5f}},
      {"the base floats to where the finger went down", {100, 600}, {0, -50}, {0, -0.5f}},
      {"at the rim", {300, 300}, {80, 0}, {1, 0}},
      {"far beyond the rim straight ahead reads exactly 1", {300, 300}, {0, 250}, {0, 1}},
      {"far beyond the rim on a diagonal", {300, 300}, {-300, -300}, {-0.70710677f, -0.70710677f}},
      {"at the rim on a slant", {300, 300}, {48, 64}, {0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    down(0, c.downAt);
    stepFrames(1);
    move(0, c.downAt + c.offset);
    stepFrames(1);
    EXPECT_NEAR(axis("Horizontal"), c.value.x, kTolerance);
    EXPECT_NEAR(axis("Vertical"), c.value.y, kTolerance);
    const float length = std::hypot(axis("Horizontal"), axis("Vertical"));
    EXPECT_LE(length, 1.0f);
    up(0, c.downAt + c.offset);
    stepFrames(2);
    EXPECT_EQ(axis("Vertical"), 0.0f);
  }
  down(0, {300, 300});
  move(0, {300, 400});
  stepFrames(1);
  EXPECT_EQ(axis("Vertical"), 1.0f) << "straight ahead is exactly 1, so the walk timer runs";
  EXPECT_EQ(axis("Horizontal"), 0.0f);
}

// A control holds its axes only while it has a finger, and gives them back once: a joystick let
// go shows the keyboard's axes again.
TEST_F(TouchControlsTest, AControlWritesItsAxesOnlyWhileItHoldsAFinger) {
  joystick();
  world.input().setAxis("Vertical", 1.0f);  // W held on the keyboard
  stepFrames(1);
  EXPECT_EQ(axis("Vertical"), 1.0f);

  down(0, {300, 300});
  move(0, {400, 300});
  stepFrames(1);
  EXPECT_EQ(axis("Horizontal"), 1.0f);
  EXPECT_EQ(axis("Vertical"), 0.0f) << "the joystick holds both of its axes";

  up(0, {400, 300});
  stepFrames(1);
  EXPECT_EQ(axis("Horizontal"), 1.0f) << "the finger is reported one last frame, lifted";
  stepFrames(1);
  EXPECT_EQ(axis("Horizontal"), 0.0f);
  EXPECT_EQ(axis("Vertical"), 1.0f);
}

// -------------------------------------------------------------------------- touch pad

// The pad reads the finger's speed in screen heights per second of real time, so a turn made of
// it is the same at any frame rate.
TEST_F(TouchControlsTest, TheTouchPadReadsTheFingersSpeed) {
  pad();
  world.input().setAxis("Mouse X", 0.7f);  // the desktop's mouse, say
  struct Case {
    const char* name;
    double frameSeconds;
    std::vector<Vector2> moves;  // this frame's moves, from (900, 400)
    Vector2 value;               // 2 x pixels / 800 / seconds
  };
  const Case cases[] = {
      {"a move right and down", 1.0 / 60.0, {{940, 384}}, {6.0f, -2.4f}},
      {"the same move at 30 frames a second", 1.0 / 30.0, {{940, 384}}, {3.0f, -1.2f}},
      {"two moves in one frame add up", 1.0 / 60.0, {{910, 400}, {920, 400}}, {3.0f, 0.0f}},
      {"a resting finger", 1.0 / 60.0, {}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    down(0, {900, 400});
    stepFrames(1);
    EXPECT_EQ(axis("Mouse X"), 0.0f) << "a finger that has not moved";
    for (Vector2 m : c.moves) {
      move(0, m);
    }
    world.runFrame(c.frameSeconds);
    EXPECT_NEAR(axis("Mouse X"), c.value.x, kTolerance);
    EXPECT_NEAR(axis("Mouse Y"), c.value.y, kTolerance);
    world.runFrame(c.frameSeconds);
    EXPECT_EQ(axis("Mouse X"), 0.0f) << "no move in this frame";
    up(0, {900, 400});
    stepFrames(2);
    EXPECT_EQ(axis("Mouse X"), 0.7f) << "let go, the mouse's value shows again";
  }
}

TEST_F(TouchControlsTest, ThePlayersSensitivityAndInvertedLookScaleAndFlipThePad) {
  TouchPad& p = pad();
  struct Case {
    const char* name;
    float scale;
    bool inverted;
    Vector2 value;  // of a move of (40, -16) pixels in a 1/60 s frame, content sensitivity 2
  };
  const Case cases[] = {
      {"as content has it", 1.0f, false, {6.0f, -2.4f}},
      {"a quarter", 0.25f, false, {1.5f, -0.6f}},
      {"four times", 4.0f, false, {24.0f, -9.6f}},
      {"inverted: up is down, across is as it was", 1.0f, true, {6.0f, 2.4f}},
      {"both", 2.0f, true, {12.0f, 4.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.sensitivityScale = c.scale;
    p.invertVertical = c.inverted;
    down(0, {900, 400});
    stepFrames(1);
    move(0, {940, 384});
    stepFrames(1);
    EXPECT_NEAR(axis("Mouse X"), c.value.x, kTolerance);
    EXPECT_NEAR(axis("Mouse Y"), c.value.y, kTolerance);
    up(0, {940, 384});
    stepFrames(2);
  }
}

// -------------------------------------------------------------------------- fingers

// A phone player's hands: the left thumb on the joystick while the right one jumps or turns.
TEST_F(TouchControlsTest, TwoFingersOnTwoControlsHoldBothAtOnce) {
  VirtualJoystick& stick = joystick();
  TouchPad& turn = pad();
  TouchButton& jump = button("Space");
  stepFrames(1);

  down(0, {200, 200});
  move(0, {200, 280});
  stepFrames(1);
  down(1, kOnButton);
  stepFrames(1);
  EXPECT_EQ(axis("Vertical"), 1.0f);
  EXPECT_TRUE(key("Space"));
  EXPECT_TRUE(world.input().keyDown("Space"));
  EXPECT_EQ(TouchControls::of(world).ownerOf(1), &jump) << "the button lies over the pad";

  up(1, kOnButton);
  down(2, {900, 500});
  stepFrames(2);
  move(2, {940, 500});
  stepFrames(1);
  EXPECT_FALSE(key("Space"));
  EXPECT_EQ(axis("Vertical"), 1.0f);
  EXPECT_GT(axis("Mouse X"), 0.0f);
  EXPECT_EQ(TouchControls::of(world).ownerOf(0), &stick);
  EXPECT_EQ(TouchControls::of(world).ownerOf(2), &turn);
}

// A finger belongs to the control it went down on until it is lifted: sliding off a button
// lets the button go; a joystick finger steers wherever it goes and presses nothing it crosses.
TEST_F(TouchControlsTest, AFingerThatLeavesAControl) {
  VirtualJoystick& stick = joystick();
  stick.rect = {0.0f, 0.4f, 0.45f, 0.6f};  // the bottom left, as in the sandbox
  pad();
  TouchButton& jump = button("Space");
  stepFrames(1);

  struct Case {
    const char* name;
    Vector2 downAt;
    std::vector<Vector2> path;  // one position per frame after the first
    std::vector<bool> space;    // the jump key in each of those frames
  };
  const Case cases[] = {
      {"slides off the button and back on",
       kOnButton,
       {{1088, 300}, {1000, 180}, kOnButton},
       {false, false, true}},
      {"a joystick finger crosses the button",
       {200, 200},
       {{700, 200}, kOnButton, {1300, 200}},
       {false, false, false}},
      {"went down on no control, then slides onto the button",
       {100, 700},
       {{1000, 700}, kOnButton},
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    down(0, c.downAt);
    stepFrames(1);
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      SCOPED_TRACE(i);
      move(0, c.path[i]);
      stepFrames(1);
      EXPECT_EQ(key("Space"), c.space[i]);
      EXPECT_EQ(jump.held(), c.space[i]);
      EXPECT_EQ(axis("Mouse X"), 0.0f) << "the pad under the path takes nothing";
    }
    if (TouchControls::of(world).ownerOf(0) == &stick) {
      EXPECT_EQ(axis("Horizontal"), 1.0f) << "still steering, far right of the base";
    }
    up(0, c.path.back());
    stepFrames(2);
  }
}

// The mount control gives way to the dismount control in the same place: the finger that
// tapped the one must not press the other.
TEST_F(TouchControlsTest, AFingerOnAControlThatGoesAwayBelongsToNone) {
  TouchButton& mount = button("RightControl", "horseOn");
  TouchButton& dismount = button("Escape", "horseOff");
  dismount.object().setActive(false);
  stepFrames(1);

  down(0, kOnButton);
  stepFrames(1);
  EXPECT_TRUE(key("RightControl"));
  mount.object().setActive(false);
  dismount.object().setActive(true);
  stepFrames(1);
  EXPECT_FALSE(key("RightControl"));
  EXPECT_FALSE(key("Escape"));
  EXPECT_EQ(TouchControls::of(world).ownerOf(0), nullptr);
  mount.object().setActive(true);
  stepFrames(1);
  EXPECT_FALSE(key("RightControl")) << "nor does it come back to the first";

  up(0, kOnButton);
  stepFrames(1);
  down(0, kOnButton);
  stepFrames(1);
  EXPECT_TRUE(key("Escape")) << "the topmost of the two: the one made last";
}

// Losing focus while the fire control and the joystick are held lets both go at once, and they
// stay let go though the lifting of the fingers never arrives.
TEST_F(TouchControlsTest, FocusLossMidHoldReleasesEveryControl) {
  joystick();
  TouchButton& fire = button("LeftControl");
  stepFrames(1);
  down(0, {200, 200});
  move(0, {200, 300});
  down(1, kOnButton);
  world.input().setKey("Space", true);
  stepFrames(1);
  ASSERT_TRUE(key("LeftControl"));
  ASSERT_EQ(axis("Vertical"), 1.0f);

  world.device().raiseFocus(false);
  stepFrames(1);
  EXPECT_FALSE(key("LeftControl"));
  EXPECT_TRUE(world.input().keyUp("LeftControl"));
  EXPECT_FALSE(key("Space")) << "keys held on the keyboard go too";
  EXPECT_EQ(axis("Vertical"), 0.0f);
  EXPECT_EQ(world.input().touchCount(), 0);
  EXPECT_FALSE(fire.held());

  world.device().raiseFocus(true);
  stepFrames(30);
  EXPECT_FALSE(key("LeftControl"));
  EXPECT_EQ(axis("Vertical"), 0.0f);

  down(1, kOnButton);
  stepFrames(1);
  EXPECT_TRUE(key("LeftControl")) << "a fresh touch works again";
}

// Today's fault: a second finger could not press the HUD's jump button while the first held
// the joystick. Now it clicks, the joystick keeps steering, and the pad under the button leaves
// that finger alone.
TEST_F(TouchControlsTest, ASecondFingerPressesAGuiButtonWhileTheFirstHoldsTheJoystick) {
  ASSERT_TRUE(kProbeRegistered);
  joystick();
  pad();
  auto& hud = spawn("Hud").addComponent<GuiButtonProbe>();
  hud.rect = {1000, 100, 150, 100};  // GUI pixels: touch y 600 to 700
  stepFrames(1);

  down(0, {200, 200});
  move(0, {200, 300});
  stepFrames(1);
  down(1, {1075, 650});
  stepFrames(1);
  move(1, {1100, 640});
  stepFrames(1);
  EXPECT_EQ(axis("Mouse X"), 0.0f);
  up(1, {1100, 640});
  stepFrames(1);
  EXPECT_EQ(hud.clicks, 1);
  EXPECT_EQ(axis("Vertical"), 1.0f);
  EXPECT_EQ(TouchControls::of(world).ownerOf(1), nullptr);
}

// -------------------------------------------------------------------------- drawing

std::vector<DrawCommand> texturesNamed(const engine::DrawList& list, const std::string& name) {
  std::vector<DrawCommand> out;
  for (const DrawCommand& c : list.commands()) {
    if (c.kind == DrawCommand::Kind::Texture && c.texture->name() == name) {
      out.push_back(c);
    }
  }
  return out;
}

std::shared_ptr<const engine::Texture> image(const std::string& name) {
  return std::make_shared<const engine::Texture>(name, 2, 2, std::vector<std::uint8_t>(16, 255));
}

// The controls draw themselves as tinted images through the GUI: the joystick rests where the
// content puts it and follows the finger, its knob stopping at the rim; the pad shows a spot
// only under a finger; a held button takes its held tint.
TEST_F(TouchControlsTest, TheControlsDrawThroughTheGui) {
  VirtualJoystick& stick = joystick();
  stick.baseTexture = image("base");
  stick.knobTexture = image("knob");
  stick.restPosition = {0.25f, 0.5f};
  TouchPad& turn = pad();
  turn.spotTexture = image("spot");
  TouchButton& fire = button("LeftControl");
  fire.texture = image("fire");
  fire.text = "FIRE";
  stepFrames(1);
  const engine::DrawList& list = engine::Gui::of(world).drawList();
  ASSERT_EQ(texturesNamed(list, "base").size(), 1u);
  EXPECT_EQ(texturesNamed(list, "base")[0].rect, (Rect{240, 320, 160, 160}));
  EXPECT_EQ(texturesNamed(list, "knob")[0].rect, (Rect{284, 364, 72, 72}));
  EXPECT_TRUE(texturesNamed(list, "spot").empty());
  EXPECT_EQ(texturesNamed(list, "fire")[0].color, fire.color);
  EXPECT_LT(fire.color.a, 1.0f) << "translucent";

  down(0, {100, 700});   // GUI (100, 100)
  move(0, {100, 1000});  // far above: the knob stops at the rim
  down(1, kOnButton);
  down(2, {700, 400});
  stepFrames(1);
  EXPECT_EQ(texturesNamed(list, "base")[0].rect, (Rect{20, 20, 160, 160}));
  EXPECT_EQ(texturesNamed(list, "knob")[0].rect, (Rect{64, -16, 72, 72}));
  ASSERT_EQ(texturesNamed(list, "spot").size(), 1u);
  EXPECT_EQ(texturesNamed(list, "spot")[0].rect.center(), (Vector2{700, 400}));
  EXPECT_EQ(texturesNamed(list, "fire")[0].color, fire.heldColor);
  bool label = false;
  for (const DrawCommand& c : list.commands()) {
    label = label || (c.kind == DrawCommand::Kind::Text && c.text == "FIRE" && c.fontSize == 24);
  }
  EXPECT_TRUE(label) << list.dump();
}

// Left-handed play: each control's rectangle and the joystick's resting place mirror about the
// screen's vertical middle line.
TEST_F(TouchControlsTest, MirroredControlsTakeFingersAndDrawOnTheOtherSide) {
  VirtualJoystick& stick = joystick();
  stick.rect = {0.0f, 0.5f, 0.4f, 0.5f};  // the lower left: GUI x 0 to 512, y 400 to 800
  stick.baseTexture = image("base");
  stick.restPosition = {0.15f, 0.75f};
  TouchButton& fire = button("LeftControl");  // GUI x 1024 to 1152
  fire.texture = image("fire");
  stick.mirrored = true;
  fire.mirrored = true;
  stepFrames(1);
  const engine::DrawList& list = engine::Gui::of(world).drawList();
  EXPECT_EQ(stick.screenRect({1280, 800}), (Rect{768, 400, 512, 400}));
  EXPECT_EQ(texturesNamed(list, "base")[0].rect.center(), (Vector2{1088, 600}))
      << "resting at 1 - 0.15 of the width";
  const Rect fireRect = fire.screenRect({1280, 800});
  EXPECT_NEAR(fireRect.x, 128.0f, 1e-3f);
  EXPECT_NEAR(fireRect.width, 128.0f, 1e-3f);
  EXPECT_EQ(fireRect.y, 560.0f);

  // Where the button was, the joystick takes the finger; where the joystick was, nothing.
  down(0, {1088, 180});
  move(0, {1088, 260});
  down(1, {192, 180});
  stepFrames(1);
  EXPECT_GT(axis("Vertical"), 0.9f);
  EXPECT_TRUE(key("LeftControl"));
  up(0, {1088, 260});
  up(1, {192, 180});
  stepFrames(1);
  down(2, {300, 100});
  stepFrames(1);
  EXPECT_EQ(axis("Vertical"), 0.0f);
  EXPECT_FALSE(key("LeftControl"));
}

// -------------------------------------------------------------------------- content

class TouchControlsContentTest : public ::testing::Test {
 protected:
  void write(const std::string& components) {
    folder.write("build.json",
                 R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
    folder.write("scenes/Start.json",
                 R"({"objects": [{"name": "Controls", "components": [)" + components + "]}]}");
  }
  test::ContentFolder folder;
};

TEST_F(TouchControlsContentTest, TheControlsAreKnownToContentWithTheirFields) {
  write(R"({"type": "VirtualJoystick", "rect": [0, 0.5, 0.4, 0.5], "radius": 0.2,
            "deadZone": 0.1, "restPosition": [0.2, 0.8], "depth": 2, "color": [1, 1, 1, 0.5]},
           {"type": "TouchPad", "sensitivity": 3, "horizontalAxis": "Look X"},
           {"type": "TouchButton", "axis": "Fire1", "value": 0.5, "text": "ZOOM"})");
  engine::Content content = engine::ContentLoader::load(folder.path());
  engine::World world;
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  ASSERT_TRUE(world.start(0));
  engine::SceneObject& o = *world.find("Controls");
  const VirtualJoystick& stick = *o.getComponent<VirtualJoystick>();
  EXPECT_EQ(stick.rect, (Rect{0, 0.5f, 0.4f, 0.5f}));
  EXPECT_EQ(stick.radius, 0.2f);
  EXPECT_EQ(stick.deadZone, 0.1f);
  EXPECT_EQ(stick.restPosition, (Vector2{0.2f, 0.8f}));
  EXPECT_EQ(stick.depth, 2);
  EXPECT_EQ(stick.color.a, 0.5f);
  const TouchPad& turn = *o.getComponent<TouchPad>();
  EXPECT_EQ(turn.sensitivity, 3.0f);
  EXPECT_EQ(turn.horizontalAxis, "Look X");
  EXPECT_EQ(turn.rect, (Rect{0.5f, 0, 0.5f, 1})) << "the right half unless content says";
  const TouchButton& zoom = *o.getComponent<TouchButton>();
  EXPECT_EQ(zoom.axis, "Fire1");
  EXPECT_EQ(zoom.value, 0.5f);
}

TEST_F(TouchControlsContentTest, AControlThatCannotWorkIsAContentError) {
  struct Case {
    const char* component;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "TouchButton"})",
       "TouchButton: a TouchButton holds either a \"key\" or an \"axis\""},
      {R"({"type": "TouchButton", "key": "Space", "axis": "Fire1"})",
       "TouchButton: a TouchButton holds either a \"key\" or an \"axis\""},
      {R"({"type": "TouchButton", "key": "Space", "fontSize": 24})",
       "TouchButton: \"fontSize\" is a fraction of the screen height, from 0 to 1"},
      {R"({"type": "VirtualJoystick", "deadZone": 1})",
       "VirtualJoystick: \"deadZone\" must be from 0 up to, not including, 1"},
      {R"({"type": "VirtualJoystick", "radius": 0})",
       "VirtualJoystick: \"radius\" must be above 0"},
      {R"({"type": "TouchPad", "verticalAxis": ""})",
       "TouchPad: the touch pad needs both axis names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    write(c.component);
    try {
      engine::ContentLoader::load(folder.path());
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("scenes/Start.json: /Controls: ") + c.message);
    }
  }
}

}  // namespace
