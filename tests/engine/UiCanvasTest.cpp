/*
 * Checks where canvas elements land on screens of different shapes, and what is drawn and tapped
 * where canvases overlap. The first tests call UiCanvas::place directly with rectangles on a 1280
 * x 800 reference screen. The fixtures instead build objects in a world, step a frame so that the
 * draw list is filled, and compare that list or the click counters. A tap that reaches a Button
 * calls an operation of its target by name, and Clicks counts those calls.
 */
#include "engine/gui/UiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Gui.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

using engine::DrawCommand;
using engine::Rect;
using engine::UiAnchor;
using engine::Vector2;

namespace test {
namespace {

// Counts the clicks of the buttons bound to it.
class Clicks : public engine::Behaviour {
 public:
  // Registers hit under the string that the buttons below put in their operation field; renaming
  // it here without changing those strings breaks the binding.
  static void describe(engine::ComponentTypeBuilder<Clicks>& t) {
    t.name("Clicks").operation("hit", &Clicks::hit);
  }
  void hit() { ++count; }
  int count = 0;
};

struct PlaceCase {
  const char* name;
  Vector2 screen;
  UiAnchor anchor;
  Rect placed;
};

// A 100 x 50 element in each corner's reach of a 1280 x 800 reference screen.
TEST(UiCanvasTest, ElementsKeepTheirScaledDistanceFromTheirAnchor) {
  const engine::UiCanvas canvas;
  const Rect reference{1130, 30, 100, 50};  // 50 px from the right edge, 30 from the top
  // Apart from Stretch, the expected scale is the smaller of width / 1280 and height / 800, so
  // shapes keep their proportions. On 1688 x 780 the ratios are 1.319 and 0.975, so 0.975 applies.
  // The left edge at 1130 lies 150 from the reference's right, giving x = 1688 - 146.25 = 1541.75.
  // About the middle, the scaled offsets are 1130 - 640 = 490 and 30 - 400 = -370.
  const PlaceCase cases[] = {
      {"the reference screen changes nothing", {1280, 800}, UiAnchor::UpperRight, reference},
      {"twice the size doubles everything",
       {2560, 1600},
       UiAnchor::UpperRight,
       {2260, 60, 200, 100}},
      {"a phone's 2.16:1 screen, right edge",
       {1688, 780},
       UiAnchor::UpperRight,
       {1688 - 150 * 0.975f, 30 * 0.975f, 97.5f, 48.75f}},
      {"the same, kept about the middle",
       {1688, 780},
       UiAnchor::MiddleCenter,
       {844 + 490 * 0.975f, 390 - 370 * 0.975f, 97.5f, 48.75f}},
      {"a 4:3 screen, left edge", {1024, 768}, UiAnchor::UpperLeft, {904, 24, 80, 40}},
      {"a 4:3 screen, lower right",
       {1024, 768},
       UiAnchor::LowerRight,
       {1024 - 120, 768 - 616, 80, 40}},
      {"stretched covers the same fraction",
       {1688, 780},
       UiAnchor::Stretch,
       {1130 * 1688 / 1280.0f, 30 * 780 / 800.0f, 100 * 1688 / 1280.0f, 50 * 780 / 800.0f}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = canvas.place(reference, c.anchor, c.screen);
    EXPECT_NEAR(r.x, c.placed.x, 0.01f);
    EXPECT_NEAR(r.y, c.placed.y, 0.01f);
    EXPECT_NEAR(r.width, c.placed.width, 0.01f);
    EXPECT_NEAR(r.height, c.placed.height, 0.01f);
  }
}

// Whatever the screen's shape, an element inside the reference screen stays on the screen.
TEST(UiCanvasTest, NothingInsideTheReferenceLeavesAScreenOfAnyShape) {
  const engine::UiCanvas canvas;
  const std::vector<Rect> corners = {{0, 0, 200, 100},
                                     {1080, 0, 200, 100},
                                     {0, 700, 200, 100},
                                     {1080, 700, 200, 100},
                                     {540, 350, 200, 100}};
  // These screens are both wider and narrower than the reference's 1.6:1, so height limits the
  // scale on some and width on others.
  for (Vector2 screen : {Vector2{1688, 780}, Vector2{1280, 720}, Vector2{1024, 768},
                         Vector2{800, 600}, Vector2{2400, 1080}}) {
    // Walks the anchors by number and relies on Stretch being the last enumerator; one added after
    // it would not be tried.
    for (int a = 0; a <= static_cast<int>(UiAnchor::Stretch); ++a) {
      for (const Rect& reference : corners) {
        const Rect r = canvas.place(reference, static_cast<UiAnchor>(a), screen);
        EXPECT_GE(r.xMin(), -0.01f) << screen.x << "x" << screen.y << " anchor " << a;
        EXPECT_GE(r.yMin(), -0.01f) << screen.x << "x" << screen.y << " anchor " << a;
        EXPECT_LE(r.xMax(), screen.x + 0.01f) << screen.x << "x" << screen.y << " anchor " << a;
        EXPECT_LE(r.yMax(), screen.y + 0.01f) << screen.x << "x" << screen.y << " anchor " << a;
      }
    }
  }
}

class UiCanvasSceneTest : public EngineFixture {
 protected:
  // A right-anchored screen: a caption, a picture and a button bound to the counter.
  void SetUp() override {
    engine::SceneObject& root = spawn("Group");
    root.addComponent<engine::UiCanvas>();
    auto& caption = spawn("Caption", &root).addComponent<engine::Text>();
    caption.text = "Coins:";
    caption.fontSize = 24;
    caption.rect = {1070, 300, 90, 32};
    caption.anchor = UiAnchor::MiddleRight;
    // This picture has no sprite, so it is drawn as a plain Rectangle command, the kind the test
    // looks for.
    auto& backdrop = spawn("Backdrop", &root).addComponent<engine::Image>();
    backdrop.rect = {0, 0, 1280, 800};
    backdrop.anchor = UiAnchor::Stretch;
    engine::SceneObject& buttonObject = spawn("Watch", &root);
    counter = &buttonObject.addComponent<Clicks>();
    auto& b = buttonObject.addComponent<engine::Button>();
    b.rect = {1070, 340, 190, 56};
    b.anchor = UiAnchor::MiddleRight;
    b.text = "+50 COINS";
    b.target = buttonObject;
    b.operation = "hit";
    button = &b;
  }
  // Returns the first command that matches, or null if none does. The caption is created before
  // the button, so its text is found first.
  const DrawCommand* drawn(DrawCommand::Kind kind, bool retained) {
    for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      if (c.kind == kind && c.retained == retained) {
        return &c;
      }
    }
    return nullptr;
  }
  Clicks* counter = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(UiCanvasSceneTest, OnAWideScreenTheGroupFollowsTheRightEdgeAndItsButtonTakesTapsThere) {
  world.screen().setSize(1688, 780);
  stepFrames(1);
  const DrawCommand* text = drawn(DrawCommand::Kind::Text, true);
  ASSERT_NE(text, nullptr);
  // The caption starts at 1070, which is 210 from the reference's right edge, so it moves to 1688
  // - 204.75 = 1483.25.
  EXPECT_NEAR(text->rect.x, 1688 - 210 * 0.975f, 0.01f);
  EXPECT_EQ(text->fontSize, 23);  // 24 x 0.975, rounded
  const DrawCommand* backdrop = drawn(DrawCommand::Kind::Rectangle, true);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->rect, (Rect{0, 0, 1688, 780}));
  const Rect placed = button->screenRect();
  EXPECT_NEAR(placed.xMax(), 1688 - 20 * 0.975f, 0.01f);

  tapAtGui({1165, 368});  // where the button stood on the reference screen: nothing there now
  EXPECT_EQ(counter->count, 0);
  tapAtGui(placed.center());
  EXPECT_EQ(counter->count, 1);
}

// The text is spawned outside the group on purpose: its LowerRight anchor and the 1688 x 780
// screen would both change it if a canvas applied.
TEST_F(UiCanvasSceneTest, WithoutACanvasAboveThemElementsKeepTheirPixels) {
  world.screen().setSize(1688, 780);
  engine::SceneObject& loose = spawn("Loose");
  auto& text = loose.addComponent<engine::Text>();
  text.text = "as given";
  text.fontSize = 24;
  text.rect = {10, 20, 30, 40};
  text.anchor = UiAnchor::LowerRight;
  stepFrames(1);
  for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
    if (c.text == "as given") {
      EXPECT_EQ(c.rect, (Rect{10, 20, 30, 40}));
      EXPECT_EQ(c.fontSize, 24);
    }
  }
}

// Draws one label in the immediate GUI, at its depth.
class Note : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Note>& t) { t.name("Note"); }
  void guiPass() override {
    engine::Gui& gui = engine::Gui::of(world());
    // The depth is set before the label so that it applies to it; a lower depth is drawn later,
    // hence on top.
    gui.setDepth(depth);
    gui.label(rect, engine::GuiContent(text));
  }
  std::string text;
  Rect rect;
  int depth = 0;
};

// A dialogue canvas made first, as a canvas that outlives scene loads is, and a full-screen
// menu made after it whose PLAY button lies partly under the dialogue's OK button and partly
// under its bare panel; a HUD note outside every canvas sits at the lowest depth.
class UiCanvasOrderTest : public EngineFixture {
 protected:
  // Builds the scene and steps one frame, so the draw list is ready on return. The menu keeps the
  // default sort order, which a dialogueOrder of 0 equals and 30 exceeds. The dialogue must be
  // spawned first, since creation order decides between equals.
  void build(int dialogueOrder) {
    engine::SceneObject& dialogue = spawn("Dialogue");
    dialogue.addComponent<engine::UiCanvas>().sortOrder = dialogueOrder;
    picture(dialogue, "panel", {240, 160, 800, 480});
    ok = &button(spawn("Ok", &dialogue), "OK", {300, 320, 320, 96});
    note(spawn("DialogueNote", &dialogue), "dialogue note", {240, 560, 800, 60}, 0);
    dialogueCanvas = &dialogue;

    engine::SceneObject& menu = spawn("Menu");
    roots = {&dialogue, &menu};
    menu.addComponent<engine::UiCanvas>();
    picture(spawn("Background", &menu), "background", {0, 0, 1280, 800});
    play = &button(spawn("Play", &menu), "PLAY", {490, 280, 300, 80});
    corner = &button(spawn("Corner", &menu), "CORNER", {40, 680, 200, 80});
    engine::SceneObject& hud = spawn("Hud");
    // Depth -5 puts this note after the depth 0 buttons and note, but a canvas of higher order is
    // still drawn over it.
    note(hud, "hud", {0, 0, 400, 40}, -5);
    roots.push_back(&hud);
    stepFrames(1);
  }
  // Destroys the roots together with their children, then steps a frame before the next build. The
  // counter and canvas pointers must not be used after this until build has set them again.
  void removeAll() {
    for (engine::SceneObject* root : roots) {
      world.destroyNow(*root);
    }
    roots.clear();
    stepFrames(1);
  }
  void picture(engine::SceneObject& object, const std::string& name, Rect rect) {
    auto& image = object.addComponent<engine::Image>();
    image.sprite =
        std::make_shared<const engine::Texture>(name, 1, 1, std::vector<std::uint8_t>(4, 255));
    image.rect = rect;
  }
  // Binds the button to a Clicks on the same object and returns that counter. The binding holds
  // the operation as a name, so the Clicks can be added after it.
  Clicks& button(engine::SceneObject& object, const std::string& text, Rect rect) {
    auto& b = object.addComponent<engine::Button>();
    b.rect = rect;
    b.text = text;
    b.target = object;
    b.operation = "hit";
    return object.addComponent<Clicks>();
  }
  void note(engine::SceneObject& object, const std::string& text, Rect rect, int depth) {
    auto& n = object.addComponent<Note>();
    n.text = text;
    n.rect = rect;
    n.depth = depth;
  }
  // Each drawn picture's and text's name, in draw order.
  std::vector<std::string> drawOrder() {
    std::vector<std::string> names;
    for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      if (c.kind == DrawCommand::Kind::Texture) {
        names.push_back(c.texture->name());
      } else if (c.kind == DrawCommand::Kind::Text) {
        names.push_back(c.text);
      }
    }
    return names;
  }
  std::vector<engine::SceneObject*> roots;
  engine::SceneObject* dialogueCanvas = nullptr;
  Clicks* ok = nullptr;
  Clicks* play = nullptr;
  Clicks* corner = nullptr;
};

TEST_F(UiCanvasOrderTest, AHigherOrderedCanvasIsDrawnWholeOverLaterCanvasesAndTheImmediateGui) {
  build(30);
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"background", "PLAY", "CORNER", "hud", "panel",
                                                   "OK", "dialogue note"}));
}

// Both pictures come first, then the buttons and the note at depth 0, and last the HUD note at
// depth -5. The dialogue's panel therefore ends up under the menu's background.
TEST_F(UiCanvasOrderTest, EqualOrdersKeepCreationOrderWithRetainedUiBeneathTheImmediateGui) {
  build(0);
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"panel", "background", "OK", "dialogue note",
                                                   "PLAY", "CORNER", "hud"}));
}

// The panel spans x 240 to 1040 and y 160 to 640. At (700, 300) it lies over PLAY but outside OK:
// with order 30 it swallows the tap, while with equal orders PLAY is drawn after it and gets the
// tap. At (100, 400) there is just the menu's background, which leaves the finger to the touch
// controls.
TEST_F(UiCanvasOrderTest, ATapGoesToWhatIsDrawnOnTopThere) {
  // `guiTakes`: whether the touch controls must leave a finger there to the GUI.
  const struct {
    const char* name;
    int dialogueOrder;
    bool dialogueShown;
    Vector2 at;
    bool guiTakes;
    int ok, play, corner;
  } cases[] = {
      {"OK over PLAY", 30, true, {560, 340}, true, 1, 0, 0},
      {"the bare panel over PLAY", 30, true, {700, 300}, true, 0, 0, 0},
      {"the bare panel over nothing", 30, true, {260, 600}, true, 0, 0, 0},
      {"CORNER, outside the panel", 30, true, {100, 700}, true, 0, 0, 1},
      {"the background outside the panel", 30, true, {100, 400}, false, 0, 0, 0},
      {"PLAY once the dialogue is hidden", 30, false, {560, 340}, true, 0, 1, 0},
      {"equal orders: PLAY, drawn last", 0, true, {560, 340}, true, 0, 1, 0},
      {"equal orders: the panel does not cover PLAY", 0, true, {700, 300}, true, 0, 1, 0},
      {"equal orders: the bare panel is no button", 0, true, {260, 600}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Building anew for each case starts the counters at zero.
    build(c.dialogueOrder);
    dialogueCanvas->setActive(c.dialogueShown);
    stepFrames(1);
    EXPECT_EQ(engine::Gui::of(world).buttonAt(c.at), c.guiTakes);
    tapAtGui(c.at);
    EXPECT_EQ(ok->count, c.ok);
    EXPECT_EQ(play->count, c.play);
    EXPECT_EQ(corner->count, c.corner);
    removeAll();
  }
}

// A frame is run with the dialogue hidden, so the last list drawn has PLAY uncovered. The dialogue
// is then shown and the press made with no frame between, and the panel must still win at GUI
// point (700, 300).
TEST_F(UiCanvasOrderTest, ADialogueShownInTheFrameOfAPressAlreadyKeepsItFromTheButtonsBeneath) {
  build(30);
  dialogueCanvas->setActive(false);
  stepFrames(1);
  // Touches count y from the bottom of the screen and GUI points from the top, so GUI y 300
  // becomes h - 300.
  const auto h = static_cast<float>(world.screen().height());
  dialogueCanvas->setActive(true);
  world.input().touchDown(0, {700, h - 300});
  stepFrames(1);
  world.input().touchUp(0, {700, h - 300});
  stepFrames(1);
  EXPECT_EQ(play->count, 0);
}

}  // namespace
}  // namespace test
