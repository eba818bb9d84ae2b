/*
 * Feeds hand-made SDL events to the desktop input layer and checks what the game then reads as
 * axes, keys, touches and focus messages. Events go in through send(), whose result is a command
 * for the window itself, while game input is looked at after frame(), which lets the input layer
 * write its state into the world and then runs one world frame. The input object and the world
 * both live through a whole test, so a key or button left down carries over into later frames.
 */
#include "platform/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using platform::DesktopInput;

namespace {

// The window is 640 x 400 points drawn on 1280 x 800 pixels.
const engine::Vector2 kWindow{640, 400};
// Twice the window size on both axes, so a mouse position in points must be doubled to give
// pixels.
const engine::Vector2 kPixels{1280, 800};

class DesktopInputTest : public test::EngineFixture {
 protected:
  DesktopInput::Command send(const SDL_Event& e) {
    return input.handle(e, world, kWindow, kPixels);
  }
  // The order matters: beginFrame puts the gathered events into the world's input before the world
  // frame that is to see them.
  void frame() {
    input.beginFrame(world);
    world.runFrame(kFrame);
  }
  // The event is zeroed first, so fields the helper does not set, such as the repeat flag, read as
  // zero.
  SDL_Event key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
  }
  SDL_Event mouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
  // unlike the mouse helpers, which take points.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Event focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
  }
  float axis(const char* name) { return world.input().axis(name); }

  DesktopInput input;
};

struct KeyAxes {
  std::vector<SDL_Keycode> held;
  float horizontal;
  float vertical;
};

TEST_F(DesktopInputTest, WasdAndTheArrowsAreTheJoystickAxes) {
  const KeyAxes kCases[] = {
      {{SDLK_w}, 0, 1},
      {{SDLK_UP}, 0, 1},
      {{SDLK_s}, 0, -1},
      {{SDLK_a}, -1, 0},
      {{SDLK_RIGHT}, 1, 0},
      {{SDLK_w, SDLK_d}, 1, 1},
      {{SDLK_a, SDLK_d}, 0, 0},
      {{SDLK_LEFT, SDLK_DOWN}, -1, -1},
      {{}, 0, 0},
  };
  for (const KeyAxes& c : kCases) {
    for (SDL_Keycode k : c.held) {
      send(key(k, true));
    }
    frame();
    EXPECT_EQ(axis("Horizontal"), c.horizontal);
    EXPECT_EQ(axis("Vertical"), c.vertical);
    // Each case lets go of its keys so that the next starts from none held. The last case holds
    // nothing and must read 0 on both axes, although the case before it left them at -1.
    for (SDL_Keycode k : c.held) {
      send(key(k, false));
    }
  }
}

TEST_F(DesktopInputTest, AxesThatTheKeysLeaveAloneKeepWhatOnScreenControlsSet) {
  world.input().setAxis("Horizontal", 0.5f);  // a virtual joystick
  frame();
  frame();
  EXPECT_EQ(axis("Horizontal"), 0.5f);
  send(key(SDLK_d, true));
  frame();
  EXPECT_EQ(axis("Horizontal"), 1.0f);
  // Letting go of the key writes 0 to the axis and does not bring back the 0.5 that was set before
  // the key took over.
  send(key(SDLK_d, false));
  frame();
  EXPECT_EQ(axis("Horizontal"), 0.0f);
}

TEST_F(DesktopInputTest, TheGameKeysAndTheScopeKeysGoThroughByName) {
  for (SDL_Keycode k : {SDLK_LCTRL, SDLK_RCTRL, SDLK_ESCAPE, SDLK_SPACE, SDLK_F1}) {
    send(key(k, true));
  }
  frame();
  EXPECT_TRUE(world.input().key("LeftControl"));
  EXPECT_TRUE(world.input().key("RightControl"));
  EXPECT_TRUE(world.input().key("Escape"));
  EXPECT_TRUE(world.input().keyDown("Space"));
  EXPECT_EQ(axis("Fire1"), 1.0f);
  EXPECT_EQ(axis("Fire2"), 0.0f);
  send(key(SDLK_SPACE, false));
  send(key(SDLK_F1, false));
  send(key(SDLK_F2, true));
  frame();
  EXPECT_TRUE(world.input().keyUp("Space"));
  EXPECT_EQ(axis("Fire1"), 0.0f);
  EXPECT_EQ(axis("Fire2"), 1.0f);
}

// The command is the return value of the event itself, so no frame is run here. An ordinary game
// key returns None.
TEST_F(DesktopInputTest, TheWindowsOwnKeysAndClosingAreCommands) {
  EXPECT_EQ(send(key(SDLK_F11, true)), DesktopInput::Command::ToggleFullscreen);
  EXPECT_EQ(send(key(SDLK_F3, true)), DesktopInput::Command::ToggleOverlay);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), DesktopInput::Command::Quit);
  EXPECT_EQ(send(key(SDLK_SPACE, true)), DesktopInput::Command::None);
}

TEST_F(DesktopInputTest, TheLeftButtonIsOneTouchInPixelsFromTheBottomLeft) {
  send(mouseButton(SDL_BUTTON_LEFT, true, 100, 50));
  frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  const engine::Touch t = world.input().touches()[0];
  EXPECT_EQ(t.fingerId, DesktopInput::kMouseTouchId);
  // x is 100 * 2 = 200. SDL counts y from the top and touches count from the bottom, so y is (400
  // - 50) * 2 = 700.
  EXPECT_EQ(t.position, (engine::Vector2{200, 700}));
  EXPECT_EQ(t.phase, engine::TouchPhase::Began);
  send(motion(110, 50, 10, 0));
  frame();
  EXPECT_EQ(world.input().touches()[0].position, (engine::Vector2{220, 700}));
  EXPECT_EQ(axis("Mouse X"), 0.0f);  // the touch pad turns only with the right button
  send(mouseButton(SDL_BUTTON_LEFT, false, 110, 50));
  // The count is read only after a second frame, so the frame that takes the release may still
  // list the touch in its ended phase.
  frame();
  frame();
  EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(DesktopInputTest, MouseMotionWithTheRightButtonTurnsForThatFrameOnly) {
  send(mouseButton(SDL_BUTTON_RIGHT, true, 300, 200));
  // Both motions fall in one frame and must add up: 10 + 10 = 20 across. The -5 is upwards in SDL
  // and comes out as +5 on the axis.
  send(motion(310, 195, 10, -5));
  send(motion(320, 195, 10, 0));
  frame();
  EXPECT_FLOAT_EQ(axis("Mouse X"), 20 * platform::KeyBindings::kPointerAxisPerPixel);
  EXPECT_FLOAT_EQ(axis("Mouse Y"),
                  5 * platform::KeyBindings::kPointerAxisPerPixel);  // up is positive
  frame();
  EXPECT_EQ(axis("Mouse X"), 0.0f);
  send(mouseButton(SDL_BUTTON_RIGHT, false, 320, 195));
  send(motion(330, 195, 10, 0));
  frame();
  EXPECT_EQ(axis("Mouse X"), 0.0f);
  EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(DesktopInputTest, TwoFingersAreTwoTouches) {
  send(finger(SDL_FINGERDOWN, 77, 0.1f, 0.9f));
  send(finger(SDL_FINGERDOWN, 78, 0.9f, 0.5f));
  frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  // The first finger is at 0.1 * 1280 = 128 and (1 - 0.9) * 800 = 80, the second at 0.9 * 1280 =
  // 1152 and (1 - 0.5) * 800 = 400.
  EXPECT_EQ(world.input().touches()[0].position, (engine::Vector2{128, 80}));
  EXPECT_EQ(world.input().touches()[1].position, (engine::Vector2{1152, 400}));
  EXPECT_NE(world.input().touches()[0].fingerId, world.input().touches()[1].fingerId);
  EXPECT_NE(world.input().touches()[0].fingerId, DesktopInput::kMouseTouchId);
  send(finger(SDL_FINGERUP, 77, 0.1f, 0.9f));
  frame();
  frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  // With the first finger gone the second moves up to index 0 and keeps its position.
  EXPECT_EQ(world.input().touches()[0].position, (engine::Vector2{1152, 400}));
}

TEST_F(DesktopInputTest, OnlyARealChangeOfFocusReachesTheGame) {
  spawn("Probe").addComponent<test::Recorder>("probe");
  frame();
  send(focus(true));  // the window's first focus: no change
  frame();
  send(focus(false));
  frame();
  // The repeated loss adds no line, and the gain sent in the same frame still gets through, so
  // four focus events after the start leave two lines.
  send(focus(false));
  send(focus(true));
  frame();
  EXPECT_EQ(linesStartingWith("probe focus"),
            (std::vector<std::string>{"probe focus lost", "probe focus gained"}));
}

}  // namespace
