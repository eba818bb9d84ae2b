/*
 * Drives the immediate-mode GUI and the retained Text and Image components through whole frames,
 * then checks the clicks and the draw commands that result. A script component runs a test's
 * lambda in the GUI passes: layout, press and release when touches came in, then repaint. Tests
 * queue touches or change captured variables, step a frame and read the recorded clicks or the
 * list left by the repaint. Since lambdas read those variables when a pass runs, one script can
 * serve a whole table of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/EngineFixture.h"

using engine::Affine2D;
using engine::Color;
using engine::DrawCommand;
using engine::Gui;
using engine::GuiEventType;
using engine::GuiSkin;
using engine::GuiStyle;
using engine::Rect;
using engine::ScaleMode;
using engine::Texture;
using engine::Vector2;
using test::EngineFixture;

namespace {

// Runs a test's own code in every GUI pass.
class GuiScript : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<GuiScript>& t) { t.name("GuiScript"); }
  void guiPass() override {
    // The component is added to its object before its code is set, so the function may still be
    // empty.
    if (pass) {
      pass(engine::Gui::of(world()));
    }
  }
  std::function<void(Gui&)> pass;
};

// Opaque white pixels, four bytes each. The name is what tests recognise in the draw list, and the
// size matters where a shape must be kept.
std::shared_ptr<const Texture> texture(const std::string& name, int width = 4, int height = 4) {
  return std::make_shared<const Texture>(
      name, width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
}

// With no default case, a compiler can warn about an event type that is not handled; the last
// return serves a value outside the enumeration.
const char* passName(GuiEventType type) {
  switch (type) {
    case GuiEventType::Layout:
      return "layout";
    case GuiEventType::MouseDown:
      return "press";
    case GuiEventType::MouseUp:
      return "release";
    case GuiEventType::Repaint:
      return "repaint";
  }
  return "?";
}

// Runs scripts in a world and speaks GUI coordinates, with y counted down from the top. Touch
// helpers only queue input; nothing reaches the GUI until a frame is stepped.
class GuiTest : public EngineFixture {
 protected:
  // The lambda moves into the component and runs in later frames, so whatever it captures by
  // reference must live as long as frames are stepped. The returned reference lets a test switch
  // the script off.
  GuiScript& script(const std::string& name, std::function<void(Gui&)> pass) {
    GuiScript& s = spawn(name).addComponent<GuiScript>();
    s.pass = std::move(pass);
    return s;
  }
  // Touches come in screen pixels from the bottom-left; tests speak GUI pixels from the top.
  Vector2 touchAt(Vector2 gui) {
    // On a screen 800 high, a GUI y of 40 becomes 760. The height is read at the call, so a test
    // that changes the screen size must do so before it touches.
    return {gui.x, static_cast<float>(world.screen().height()) - gui.y};
  }
  void press(Vector2 gui) { world.input().touchDown(0, touchAt(gui)); }
  void release(Vector2 gui) { world.input().touchUp(0, touchAt(gui)); }
  // Press and release fall in the same frame, so one step is enough to deliver both.
  void tap(Vector2 gui) {
    press(gui);
    release(gui);
    stepFrames(1);
  }
  // What the latest repaint left, in drawing order.
  const std::vector<DrawCommand>& draws() { return engine::Gui::of(world).drawList().commands(); }
  // Skips rectangles and texts, so a button without a background texture adds no name.
  std::vector<std::string> textureNames() {
    std::vector<std::string> names;
    for (const DrawCommand& c : draws()) {
      if (c.kind == DrawCommand::Kind::Texture) {
        names.push_back(c.texture->name());
      }
    }
    return names;
  }

  std::vector<std::string> clicks;
};

// ------------------------------------------------------------------------- buttons

TEST_F(GuiTest, AButtonClicksOnceInTheReleasePassOnlyWhenPressAndReleaseAreInside) {
  // Covers x from 100 up to 300 and y from 100 up to 180; the far edges are outside, as the last
  // case below shows with x = 300.
  const Rect button{100, 100, 200, 80};
  script("hud", [&](Gui& g) {
    if (g.button(button, "Play")) {
      clicks.push_back(passName(g.event().type));
    }
  });
  stepFrames(1);

  struct Case {
    const char* name;
    Vector2 pressAt;
    Vector2 releaseAt;
    bool sameFrame;
    int clicks;
  };
  const Case cases[] = {
      {"tap inside", {150, 120}, {150, 120}, true, 1},
      {"hold, then release elsewhere inside", {150, 120}, {290, 170}, false, 1},
      {"press outside, release inside", {50, 50}, {150, 120}, false, 0},
      {"press inside, release outside", {150, 120}, {50, 50}, false, 0},
      {"release on the far edge, which is outside", {150, 120}, {300, 150}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    press(c.pressAt);
    if (!c.sameFrame) {
      // Two frames rather than one, so that a finger held down is also shown not to click.
      stepFrames(2);
      EXPECT_TRUE(clicks.empty()) << "a press alone is no click";
    }
    release(c.releaseAt);
    // The click belongs to the first of these frames; the other two would reveal a repeated one.
    stepFrames(3);
    // Compares with as many copies of "release" as clicks are expected, which checks the count and
    // the pass in one go.
    EXPECT_EQ(clicks, std::vector<std::string>(static_cast<std::size_t>(c.clicks), "release"));
  }
}

TEST_F(GuiTest, TwoButtonsInOnePassAreTrackedApart) {
  script("menu", [&](Gui& g) {
    if (g.button({0, 0, 100, 100}, "Back")) {
      clicks.push_back("back");
    }
    if (g.button({200, 0, 100, 100}, "Next")) {
      clicks.push_back("next");
    }
  });
  stepFrames(1);

  tap({50, 50});
  tap({250, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"back", "next"}));

  clicks.clear();
  // The frame between press and release lets the GUI tie the finger to the first button before it
  // lifts over the second.
  press({50, 50});
  stepFrames(1);
  release({250, 50});
  stepFrames(1);
  EXPECT_TRUE(clicks.empty()) << "pressed on one, released on the other";
}

TEST_F(GuiTest, AButtonThatTakesTheHeldOnesPlaceIsNotClicked) {
  bool secondPage = false;
  script("pages", [&](Gui& g) {
    // One button per page, so both are the behaviour's first control.
    if (!secondPage && g.button({0, 0, 100, 100}, "Next")) {
      clicks.push_back("next");
    }
    if (secondPage && g.button({200, 0, 100, 100}, "Play")) {
      clicks.push_back("play");
    }
  });
  stepFrames(1);
  press({50, 50});
  stepFrames(1);
  // The page changes while the finger is down, so Play now holds the position that Next had in the
  // pass. The release at (250, 50) is inside Play, so matching the press by position alone would
  // click it.
  secondPage = true;
  release({250, 50});
  stepFrames(1);
  EXPECT_TRUE(clicks.empty()) << "the press was never on Play";
}

TEST_F(GuiTest, APressGoesToTheTopmostButtonUnderIt) {
  struct Case {
    int firstDepth;
    const char* winner;
  };
  // "first" runs first and overlaps "second"; depth 0 is the default.
  const Case cases[] = {{-1, "first"}, {0, "second"}, {1, "second"}};
  // Captured by reference, so every case below changes the depth of the same script.
  int firstDepth = 0;
  script("first", [&](Gui& g) {
    g.setDepth(firstDepth);
    if (g.button({100, 100, 100, 100}, "")) {
      clicks.push_back("first");
    }
  });
  script("second", [&](Gui& g) {
    if (g.button({150, 150, 100, 100}, "")) {
      clicks.push_back("second");
    }
  });
  stepFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDepth);
    firstDepth = c.firstDepth;
    clicks.clear();
    // The first button spans 100 to 200 and the second 150 to 250 both ways, so 175 is in both and
    // 120 in the first alone. At depth -1 the first lies on top; at equal depth the one that ran
    // later does, and at depth 1 the first is beneath.
    tap({175, 175});  // where both overlap
    tap({120, 120});  // only the first
    EXPECT_EQ(clicks, (std::vector<std::string>{c.winner, "first"}));
  }
}

TEST_F(GuiTest, AHeldButtonShowsItsActiveLookUntilReleasedOrTheFocusGoes) {
  // The two looks differ by texture name, so the draw list tells which state the button was drawn
  // in.
  GuiStyle style;
  style.normal.background = texture("up");
  style.active.background = texture("down");
  script("hud", [&](Gui& g) { g.button({0, 0, 100, 100}, "", style); });
  stepFrames(1);
  EXPECT_EQ(textureNames(), std::vector<std::string>{"up"});

  press({10, 10});
  // The second frame shows that the look lasts while the finger stays down and is not tied to the
  // press pass.
  stepFrames(2);
  EXPECT_EQ(textureNames(), std::vector<std::string>{"down"});
  release({10, 10});
  stepFrames(1);
  EXPECT_EQ(textureNames(), std::vector<std::string>{"up"});

  press({10, 10});
  stepFrames(1);
  // No release follows here: the lost focus must end the hold by itself, or the button would stay
  // down.
  world.device().raiseFocus(false);
  stepFrames(1);
  EXPECT_EQ(textureNames(), std::vector<std::string>{"up"}) << "the focus loss took the finger";
}

// Fingers press on their own: one may hold a button while another taps a second one, and each
// keeps the one-finger rules (a click in the pass of its own release, inside the button it went
// down on). A finger taken away by a focus loss clicks nothing.
TEST_F(GuiTest, EveryFingerPressesItsOwnButton) {
  script("hud", [&](Gui& g) {
    if (g.button({0, 0, 100, 100}, "A")) {
      clicks.push_back("A");
    }
    if (g.button({200, 0, 100, 100}, "B")) {
      clicks.push_back("B");
    }
  });
  stepFrames(1);

  // One step: a finger goes down or up at a point (GUI pixels), or the frame is run, or focus
  // goes away.
  struct Step {
    // Frame and LoseFocus ignore the finger and the point, which are filled in only to complete
    // the row.
    enum Kind { Down, Up, Frame, LoseFocus } kind;
    int finger = 0;
    Vector2 at;
  };
  const Vector2 onA{50, 50};
  const Vector2 onB{250, 50};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> clicks;
  };
  // Clicks are listed in the order their releases were seen. In the first case finger 1 lifts and
  // a frame runs while finger 0 still holds A, hence B before A. The point (150, 50) is in the gap
  // between the buttons. In the last case finger 0's late release finds no press to complete, and
  // the same finger can then press afresh.
  const Case cases[] = {
      {"a second finger taps B while the first holds A",
       {{Step::Down, 0, onA},
        {Step::Frame, 0, {}},
        {Step::Down, 1, onB},
        {Step::Up, 1, onB},
        {Step::Frame, 0, {}},
        {Step::Up, 0, onA},
        {Step::Frame, 0, {}}},
       {"B", "A"}},
      {"both down in one frame, released in the other order",
       {{Step::Down, 0, onA},
        {Step::Down, 1, onB},
        {Step::Frame, 0, {}},
        {Step::Up, 1, onB},
        {Step::Frame, 0, {}},
        {Step::Up, 0, onA},
        {Step::Frame, 0, {}}},
       {"B", "A"}},
      {"a finger released on another finger's button clicks neither",
       {{Step::Down, 0, onA},
        {Step::Down, 1, onB},
        {Step::Frame, 0, {}},
        {Step::Up, 0, onB},
        {Step::Frame, 0, {}},
        {Step::Up, 1, {150, 50}},
        {Step::Frame, 0, {}}},
       {}},
      {"two fingers on one button click once each",
       {{Step::Down, 0, onA},
        {Step::Frame, 0, {}},
        {Step::Down, 1, {60, 60}},
        {Step::Frame, 0, {}},
        {Step::Up, 0, onA},
        {Step::Frame, 0, {}},
        {Step::Up, 1, {60, 60}},
        {Step::Frame, 0, {}}},
       {"A", "A"}},
      {"focus lost while a finger holds A, then a fresh tap on B",
       {{Step::Down, 0, onA},
        {Step::Frame, 0, {}},
        {Step::LoseFocus, 0, {}},
        {Step::Frame, 0, {}},
        {Step::Up, 0, onA},
        {Step::Frame, 0, {}},
        {Step::Down, 0, onB},
        {Step::Up, 0, onB},
        {Step::Frame, 0, {}}},
       {"B"}},
  };
  // The cases share one world, so each leaves its fingers up for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Down:
          world.input().touchDown(step.finger, touchAt(step.at));
          break;
        case Step::Up:
          world.input().touchUp(step.finger, touchAt(step.at));
          break;
        case Step::Frame:
          stepFrames(1);
          break;
        case Step::LoseFocus:
          // Focus goes and returns with no frame between, so the held finger must be dropped by
          // the event itself and not by a later look at the focus.
          world.device().raiseFocus(false);
          world.device().raiseFocus(true);
          break;
      }
    }
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(GuiTest, AButtonImageKeepsItsShapeAndSitsByTheStyleAlignment) {
  // Twice as wide as high: in a button of 100 by 100 it is drawn 100 by 50. The spare 50 pixels of
  // height put its top at 0, 25 or 50, depending on the alignment.
  const auto wide = texture("wide", 20, 10);
  struct Case {
    engine::TextAlignment alignment;
    Rect drawn;
  };
  const Case cases[] = {
      {engine::TextAlignment::UpperLeft, {0, 0, 100, 50}},
      {engine::TextAlignment::MiddleCenter, {0, 25, 100, 50}},
      {engine::TextAlignment::LowerRight, {0, 50, 100, 50}},
  };
  GuiStyle style;
  script("menu", [&](Gui& g) { g.button({0, 0, 100, 100}, wide, style); });
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::textAlignmentName(c.alignment));
    style.alignment = c.alignment;
    stepFrames(1);
    // The style has no background and the button no text, so the image is the sole command.
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].rect, c.drawn);
  }
  // A tall image in a wide button: the height bounds it.
  style.alignment = engine::TextAlignment::UpperRight;
  // The height of 50 allows a scale of 2.5, so 10 by 20 becomes 25 by 50, and right alignment puts
  // it at 200 - 25 = 175. The first script still draws, which makes this the second command.
  script("level", [&](Gui& g) { g.button({0, 200, 200, 50}, texture("tall", 10, 20), style); });
  stepFrames(1);
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[1].rect, (Rect{175, 200, 25, 50}));
}

TEST_F(GuiTest, AFittedBackgroundKeepsItsShapeAndAStretchedOneFillsTheControl) {
  GuiStyle style;
  style.normal.background = texture("round", 8, 8);
  script("menu", [&](Gui& g) { g.button({0, 0, 200, 100}, "", style); });
  stepFrames(1);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].rect, (Rect{0, 0, 200, 100}));
  style.fitBackground = true;
  stepFrames(1);
  ASSERT_EQ(draws().size(), 1u);
  // A square in a control of 200 by 100 can be 100 wide at most; half of the remaining 100 pixels
  // goes on its left.
  EXPECT_EQ(draws()[0].rect, (Rect{50, 0, 100, 100}));
}

TEST_F(GuiTest, AStyleWithATextReferenceSizesItsTextToTheScreen) {
  GuiStyle fixed;
  fixed.fontSize = 20;
  GuiStyle scaled = fixed;
  scaled.textReferenceSize = {1280, 800};
  // Both labels start from size 20 and differ only in the reference size, so the fixed one shows
  // what happens without it.
  script("hud", [&](Gui& g) {
    g.label({0, 0, 100, 40}, "fixed", fixed);
    g.label({0, 40, 100, 40}, "scaled", scaled);
  });
  // The smaller of the two ratios to 1280 x 800 sets the size, rounded to a whole number. 1024 x
  // 768 gives 0.8 and 0.96, so 20 becomes 16; 1688 x 780 gives about 1.32 and 0.975, so 19.5
  // becomes 20.
  const struct {
    int width, height, scaledSize;
  } cases[] = {{1280, 800, 20}, {1024, 768, 16}, {1688, 780, 20}, {2560, 1600, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world.screen().setSize(c.width, c.height);
    stepFrames(1);
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].fontSize, 20);
    EXPECT_EQ(draws()[1].fontSize, c.scaledSize);
  }
}

TEST_F(GuiTest, TheGuiSeesTouchesFromTheTopLeftWhileInputKeepsTheBottomLeft) {
  world.screen().setSize(1280, 800);
  std::vector<Vector2> pressedAt;
  script("probe", [&](Gui& g) {
    if (g.event().type == GuiEventType::MouseDown) {
      pressedAt.push_back(g.event().mousePosition);
    }
  });
  // Sent straight to the input, without the fixture's conversion: 760 from the bottom of an 800
  // pixel screen is 40 from the top.
  world.input().touchDown(0, {30, 760});
  stepFrames(1);
  EXPECT_EQ(pressedAt, (std::vector<Vector2>{Vector2{30, 40}}));
  // The GUI converts its own copy of the point; the touch that other code reads stays as it came.
  ASSERT_EQ(world.input().touchCount(), 1);
  EXPECT_EQ(world.input().touches()[0].position, (Vector2{30, 760}));
}

// ------------------------------------------------------------------------- drawing state

TEST_F(GuiTest, LowerDepthDrawsOverHigherAcrossBehavioursAndEqualDepthsKeepCallOrder) {
  // One script draws at both extremes, the front one first, so neither the order of calls nor that
  // of scripts could give the expected result.
  script("radar", [&](Gui& g) {
    g.setDepth(-1);
    g.drawTexture({0, 0, 10, 10}, texture("front"));
    g.setDepth(1);
    g.drawTexture({0, 0, 10, 10}, texture("back"));
  });
  script("hud", [&](Gui& g) {
    g.drawTexture({0, 0, 10, 10}, texture("hud first"));
    g.drawTexture({0, 0, 10, 10}, texture("hud second"));
  });
  stepFrames(1);
  EXPECT_EQ(textureNames(), (std::vector<std::string>{"back", "hud first", "hud second", "front"}));
  EXPECT_EQ(draws().front().depth, 1);
  EXPECT_EQ(draws().back().depth, -1);
}

TEST_F(GuiTest, TextureRectanglesFollowTheScaleMode) {
  const auto wide = texture("wide", 20, 10);  // twice as wide as high
  struct Case {
    const char* name;
    Rect rect;
    ScaleMode mode;
    Rect drawn;
    Rect uv;
  };
  const Rect whole{0, 0, 1, 1};
  // Fitting 20 by 10 into 100 by 100 scales by 5 and centres a height of 50 at y = 25. Cropping
  // scales by 10 to 200 by 100 and shows the middle half of the width, so u starts at 0.25 and
  // spans 0.5. At 400 by 100 the scale is 20, and half the height is cut instead. Fitting upward
  // centres the same way: from y = 100 it moves up 25 to 75 and draws 50 further up.
  const Case cases[] = {
      {"stretch", {0, 0, 100, 100}, ScaleMode::StretchToFill, {0, 0, 100, 100}, whole},
      {"fit", {0, 0, 100, 100}, ScaleMode::ScaleToFit, {0, 25, 100, 50}, whole},
      {"crop", {0, 0, 100, 100}, ScaleMode::ScaleAndCrop, {0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
      {"crop a wider rectangle",
       {0, 0, 400, 100},
       ScaleMode::ScaleAndCrop,
       {0, 0, 400, 100},
       {0, 0.25f, 1, 0.5f}},
      // Negative heights draw upward from y.
      {"stretch upward", {10, 100, 50, -20}, ScaleMode::StretchToFill, {10, 100, 50, -20}, whole},
      {"fit upward", {0, 100, 100, -100}, ScaleMode::ScaleToFit, {0, 75, 100, -50}, whole},
  };
  // The script reads through this pointer in each pass, so moving it changes the case without
  // adding a script.
  const Case* current = &cases[0];
  script("hud", [&](Gui& g) { g.drawTexture(current->rect, wide, current->mode); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    stepFrames(1);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].rect, c.drawn);
    EXPECT_EQ(draws()[0].uv, c.uv);
  }
  // The upward band of a negative height.
  EXPECT_EQ(draws()[0].rect.yMin(), 25);
  // With a height of -50, y itself is the larger edge and 75 - 50 = 25 the smaller.
  EXPECT_EQ(draws()[0].rect.yMax(), 75);
}

TEST_F(GuiTest, RotationAboutAPivotTurnsOnlyTheDrawsAfterIt) {
  const Vector2 pivot{200, 200};
  script("radar", [&](Gui& g) {
    g.drawTexture({0, 0, 10, 10}, texture("background"));
    // The turn is added to the current matrix, so the opposite turn below undoes it for the third
    // texture.
    g.rotateAroundPivot(90, pivot);
    g.drawTexture({0, 0, 10, 10}, texture("blip"));
    g.rotateAroundPivot(-90, pivot);
    g.drawTexture({0, 0, 10, 10}, texture("compass"));
  });
  stepFrames(1);
  ASSERT_EQ(draws().size(), 3u);
  EXPECT_TRUE(draws()[0].transform.isIdentity());
  const Affine2D& turned = draws()[1].transform;
  // Sines and cosines of a right angle are not exact in floating point, so points are compared
  // within a small distance.
  auto near = [](Vector2 a, Vector2 b) { return Vector2::distance(a, b) < 1e-3f; };
  EXPECT_TRUE(near(turned.apply(pivot), pivot));
  // The point is 10 to the right of the pivot. As y grows downward, a clockwise quarter turn puts
  // it 10 below.
  EXPECT_TRUE(near(turned.apply({210, 200}), {200, 210})) << "clockwise: right turns to down";
  EXPECT_TRUE(near(draws()[2].transform.apply({210, 200}), {210, 200})) << "turned back";
}

TEST_F(GuiTest, TheGuiMatrixScalesLaterDrawsAndButtonHitTests) {
  struct Case {
    const char* name;
    Affine2D matrix;
    Vector2 tapAt;
    bool clicks;
  };
  const Rect button{100, 100, 50, 50};
  // Doubling draws the button from 200 to 300. A tap at (250, 250) maps back to (125, 125), inside
  // the rectangle, while (120, 120) maps back to (60, 60), outside. A scale of zero has no
  // inverse, so no tap can be mapped back and the button cannot be hit.
  const Case cases[] = {
      {"identity, inside", Affine2D::identity(), {120, 120}, true},
      {"doubled, on the drawn button", Affine2D::scale({2, 2}), {250, 250}, true},
      {"doubled, where the rectangle was", Affine2D::scale({2, 2}), {120, 120}, false},
      {"collapsed to nothing", Affine2D::scale({0, 0}), {0, 0}, false},
  };
  const Case* current = &cases[0];
  script("hud", [&](Gui& g) {
    g.drawTexture({0, 0, 10, 10}, texture("before"));
    // The texture before this call must stay untransformed in every pass, which also shows that
    // the matrix does not carry over from the pass before.
    g.setMatrix(current->matrix);
    if (g.button(button, "")) {
      clicks.push_back("clicked");
    }
    g.drawTexture({0, 0, 10, 10}, texture("after"));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    clicks.clear();
    tap(c.tapAt);
    EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u);
    ASSERT_EQ(draws().size(), 3u);  // before, the button's background, after
    EXPECT_TRUE(draws()[0].transform.isIdentity());
    // A command keeps its rectangle as given and carries the matrix beside it, so a renderer has
    // to apply both.
    EXPECT_EQ(draws()[1].transform, c.matrix);
    EXPECT_EQ(draws()[2].transform, c.matrix);
  }
}

TEST_F(GuiTest, TintsMultiplyTheColoursOfWhatFollows) {
  GuiStyle style;
  // Half transparent, so the test also sees that the alpha of the fill survives the tints.
  style.normal.fill = Color(1, 1, 1, 0.5f);
  style.normal.textColor = Color(0, 1, 1);
  script("hud", [&](Gui& g) {
    g.setColor(Color(1, 0.5f, 1));
    g.setBackgroundColor(Color(0, 0, 1));
    g.setContentColor(Color(0.5f, 1, 1));
    g.button({0, 0, 10, 10}, "OK", style);
    g.drawTexture({0, 0, 10, 10}, texture("plain"));
  });
  stepFrames(1);
  // The button gives two commands, its fill and its text, and the texture a third. The text's
  // green is 1 x 0.5 x 1 = 0.5 and its red stays 0 whatever the tints are.
  ASSERT_EQ(draws().size(), 3u);
  EXPECT_EQ(draws()[0].kind, DrawCommand::Kind::Rectangle);
  EXPECT_EQ(draws()[0].color, Color(0, 0, 1, 0.5f)) << "fill x tint x background colour";
  EXPECT_EQ(draws()[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(draws()[1].color, Color(0, 0.5f, 1)) << "text colour x tint x content colour";
  EXPECT_EQ(draws()[2].color, Color(1, 0.5f, 1)) << "textures take the tint only";
}

TEST_F(GuiTest, EachBehaviourPassStartsFromTheDefaultState) {
  auto skin = std::make_shared<const GuiSkin>("hud");
  struct Seen {
    std::string skin;
    int depth;
    Color color;
    Color content;
    Color background;
    bool identity;
  };
  std::vector<Seen> seen;
  // Records the state without altering it; both scripts use it.
  auto look = [&](Gui& g) {
    seen.push_back({g.skin().name(), g.depth(), g.color(), g.contentColor(), g.backgroundColor(),
                    g.matrix().isIdentity()});
  };
  auto change = [&](Gui& g) {
    g.setSkin(skin);
    g.setDepth(3);
    g.setColor(Color::red());
    g.setContentColor(Color::green());
    g.setBackgroundColor(Color::blue());
    g.setMatrix(Affine2D::scale({2, 2}));
    g.rotateAroundPivot(30, {5, 5});
  };
  // Looks before it changes anything, so its own second pass would show state left from its first,
  // while the other script would show state leaking from one behaviour to the next.
  script("changer", [&](Gui& g) {
    look(g);
    change(g);
  });
  script("next", look);
  stepFrames(1);

  // Layout and repaint, each seen by both behaviours, all at the defaults.
  ASSERT_EQ(seen.size(), 4u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.skin, "default");
    EXPECT_EQ(s.depth, 0);
    EXPECT_EQ(s.color, Color::white());
    EXPECT_EQ(s.content, Color::white());
    EXPECT_EQ(s.background, Color::white());
    EXPECT_TRUE(s.identity);
  }
}

TEST_F(GuiTest, AStyleChangeLivesInTheSharedSkinForLaterPasses) {
  // Three styles, so the last can be reached both by index 2 and by its name.
  std::vector<GuiStyle> styles(3);
  styles[2].name = "score";
  auto skin = std::make_shared<const GuiSkin>("hud", styles);
  // Two holders of the one skin, as two behaviours given the same skin by content.
  std::shared_ptr<const GuiSkin> heldByHud = skin;
  std::shared_ptr<const GuiSkin> heldByMenu = skin;

  GuiScript& sizer = script("hud", [&](Gui& g) {
    g.setSkin(heldByHud);
    // The holders point to a const skin, yet its custom styles can be written, and this reaches
    // whoever shares the skin. A width of 1280 gives 1280 / 40 = 32.
    g.skin().customStyle(2).fontSize = world.screen().width() / 40;
  });
  script("menu", [&](Gui& g) {
    g.setSkin(heldByMenu);
    g.label({0, 0, 100, 20}, "by index", 2);
    g.label({0, 20, 100, 20}, "by name", "score");
  });
  world.screen().setSize(1280, 800);
  stepFrames(1);
  // With the sizing script off, the second frame can show 32 only if the size stayed in the skin.
  sizer.setEnabled(false);
  stepFrames(1);
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[0].fontSize, 32);
  EXPECT_EQ(draws()[1].fontSize, 32);
  EXPECT_EQ(heldByMenu->customStyle(2).fontSize, 32);
}

TEST_F(GuiTest, OnlyTheRepaintDrawsAndItsListOutlivesTheFrame) {
  script("hud", [&](Gui& g) { g.label({0, 0, 100, 20}, std::string(passName(g.event().type))); });
  // There is no control to hit; the touch just adds press and release passes, in which the label
  // is called too. Its text names the pass, so a command from any pass but the repaint would be
  // noticed.
  press({500, 500});
  release({500, 500});
  stepFrames(1);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].text, "repaint");
  stepFrames(1);
  EXPECT_EQ(draws().size(), 1u) << "each repaint starts a fresh list";
}

TEST_F(GuiTest, AMissingStyleEndsThatPassWithAMessageAndOthersStillDraw) {
  auto skin = std::make_shared<const GuiSkin>("hud", std::vector<GuiStyle>(2));
  script("broken", [&](Gui& g) {
    g.setSkin(skin);
    // The skin has styles 0 and 1, so the lookup throws, and the engine logs the exception under
    // the component and object name.
    g.button({0, 0, 10, 10}, "", 5);
  });
  script("fine", [&](Gui& g) { g.drawTexture({0, 0, 10, 10}, texture("still drawn")); });
  stepFrames(1);
  const std::vector<std::string> errors = linesStartingWith("Exception in GuiScript.guiPass");
  // The script fails in every pass, so more than one such line may be logged; the first is
  // compared.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0],
            "Exception in GuiScript.guiPass on \"broken\": GUI skin \"hud\" has no custom style "
            "5 (it has 2)");
  EXPECT_EQ(textureNames(), std::vector<std::string>{"still drawn"});
}

TEST(TextureTest, BadPixelDataIsRefusedWithTheReason) {
  struct Case {
    int width;
    int height;
    std::size_t bytes;
    const char* message;
  };
  // 2 x 2 pixels of 4 bytes need 16, one more than given. For 0 x 2 the empty data would match the
  // computed 0 bytes, so only a check of the sides themselves can refuse it.
  const Case cases[] = {
      {2, 2, 15, "texture \"t\" (2 x 2) needs 16 bytes of RGBA, got 15"},
      {0, 2, 0, "texture \"t\" has a size of 0 x 2; both sides must be at least 1 pixel"},
      {2, -1, 0, "texture \"t\" has a size of 2 x -1; both sides must be at least 1 pixel"},
  };
  for (const Case& c : cases) {
    try {
      const Texture t("t", c.width, c.height, std::vector<std::uint8_t>(c.bytes));
      // Reached only when the constructor did not throw; without it an accepted texture would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.width << " x " << c.height;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// ------------------------------------------------------------------------- retained UI

TEST_F(GuiTest, TheDrawListOfASmallSceneReadsInDrawOrder) {
  world.screen().setSize(1280, 800);
  // An image without a sprite is drawn as a plain rectangle in its colour.
  spawn("Shade").addComponent<engine::Image>().color = Color(0, 0, 0, 0.5f);
  world.find("Shade")->getComponent<engine::Image>()->rect = {0, 0, 1280, 800};
  auto& detail = spawn("TextInternetDetail").addComponent<engine::Text>();
  detail.rect = {440, 380, 400, 40};
  detail.fontSize = 24;
  detail.alignment = engine::TextAlignment::MiddleCenter;
  auto& banner = spawn("Banner").addComponent<engine::Image>();
  banner.sprite = texture("crossPromo", 64, 32);
  banner.rect = {0, 700, 320, 100};
  engine::SceneObject& hidden = spawn("Hidden");
  hidden.addComponent<engine::Text>().text = "not shown";
  // The object keeps its text, but nothing of it may appear in the list below.
  hidden.setActive(false);

  std::vector<GuiStyle> styles(2);
  styles[0].fontSize = 20;
  styles[0].normal.textColor = Color::yellow();
  styles[1].normal.background = texture("pauseButton");
  auto skin = std::make_shared<const GuiSkin>("hud", styles);
  script("hud", [&](Gui& g) {
    g.setSkin(skin);
    g.label({0, 320, 128, 128}, "KILL : 16/3", 0);
    // The banner is drawn before the button but at a lower depth, so it must come out last. It
    // also precedes the matrix, so its line has no transform.
    g.setDepth(-1);
    g.drawTexture({512, 104, 256, 80}, texture("levelBanner"));
    g.setDepth(0);
    g.setMatrix(Affine2D::scale({2, 2}));
    g.button({10, 10, 50, 50}, "", 1);
  });

  // Set after the component was placed and before the frame, so the list must show the text as it
  // is at drawing time.
  world.find("TextInternetDetail")->getComponent<engine::Text>()->text = "No Internet Connection";
  stepFrames(1);
  // Retained elements come first, in the order they were created, then the GUI commands from
  // higher depth to lower. A transform is printed only where it is not the identity, and text
  // whose colour was not set comes out black.
  EXPECT_EQ(engine::Gui::of(world).drawList().dump(),
            "ui rectangle rect (0, 0, 1280, 800) color (0, 0, 0, 0.5)\n"
            "ui text \"No Internet Connection\" rect (440, 380, 400, 40) size 24 align "
            "MiddleCenter color (0, 0, 0, 1)\n"
            "ui texture \"crossPromo\" rect (0, 700, 320, 100) color (1, 1, 1, 1)\n"
            "gui 0 text \"KILL : 16/3\" rect (0, 320, 128, 128) size 20 align UpperLeft color "
            "(1, 1, 0, 1)\n"
            "gui 0 texture \"pauseButton\" rect (10, 10, 50, 50) color (1, 1, 1, 1) transform "
            "[2 0 0; 0 2 0]\n"
            "gui -1 texture \"levelBanner\" rect (512, 104, 256, 80) color (1, 1, 1, 1)\n");
}

// Content names components and their fields as strings, so a lookup in the registry shows whether
// those names are known.
TEST(RetainedUiTest, TextAndImageAreKnownToContentWithTheirFields) {
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"Text", {"text", "fontSize", "color", "alignment", "rect"}},
      {"Image", {"sprite", "color", "rect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::ComponentType* type = engine::ComponentRegistry::global().find(c.type);
    // Stops the test on a missing type, because the loop below reads through the pointer.
    ASSERT_NE(type, nullptr);
    for (const std::string& field : c.fields) {
      EXPECT_NE(type->findField(field), nullptr) << field;
    }
  }
}

}  // namespace
