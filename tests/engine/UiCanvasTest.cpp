#include "engine/gui/UiCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Gui.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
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
  for (Vector2 screen : {Vector2{1688, 780}, Vector2{1280, 720}, Vector2{1024, 768},
                         Vector2{800, 600}, Vector2{2400, 1080}}) {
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
  const DrawCommand* drawn(DrawCommand::Kind kind, bool retained) {
    for (const DrawCommand& c : engine::Gui::of(world).drawList().commands()) {
      if (c.kind == kind && c.retained == retained) {
        return &c;
      }
    }
    return nullptr;
  }
  void tapAt(Vector2 gui) {
    const auto h = static_cast<float>(world.screen().height());
    world.input().touchDown(0, {gui.x, h - gui.y});
    stepFrames(1);
    world.input().touchUp(0, {gui.x, h - gui.y});
    stepFrames(1);
  }
  Clicks* counter = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(UiCanvasSceneTest, OnAWideScreenTheGroupFollowsTheRightEdgeAndItsButtonTakesTapsThere) {
  world.screen().setSize(1688, 780);
  stepFrames(1);
  const DrawCommand* text = drawn(DrawCommand::Kind::Text, true);
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->rect.x, 1688 - 210 * 0.975f, 0.01f);
  EXPECT_EQ(text->fontSize, 23);  // 24 x 0.975, rounded
  const DrawCommand* backdrop = drawn(DrawCommand::Kind::Rectangle, true);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->rect, (Rect{0, 0, 1688, 780}));
  const Rect placed = button->screenRect();
  EXPECT_NEAR(placed.xMax(), 1688 - 20 * 0.975f, 0.01f);

  tapAt({1165, 368});  // where the button stood on the reference screen: nothing there now
  EXPECT_EQ(counter->count, 0);
  tapAt(placed.center());
  EXPECT_EQ(counter->count, 1);
}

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

}  // namespace
}  // namespace test
