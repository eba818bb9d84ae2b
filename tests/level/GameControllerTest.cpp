/*
 * Checks the stage controller's set-up, its scope and its aiming mark inside a level world. Tests
 * of the view's glide call guiPass directly, one pass at a time, while the input tests set an axis
 * and step whole frames. Results are read from the camera's field of view, the active state of the
 * scope controls, the movement controller's turning speed, the draw list and the log. The scope
 * flag, score, maximum health and horse flag are static, so tests set them without going through
 * the controller.
 */
#include "level/GameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "level/LevelWorld.h"
#include "player/PlayerRelativeControl.h"
#include "state/FireButtonState.h"

namespace test {
namespace {

// The stage controller under the archer (whose movement controller only lends its turning
// speed here), a main camera, and the scope's two controls.
class GameControllerTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    withGeneratedResources();
    engine::SceneObject& camera = spawn("Main Camera");
    view = &camera.addComponent<engine::Camera>();
    view->isMain = true;
    engine::SceneObject& player = spawn("Player");
    movement = &player.addComponent<PlayerRelativeControl>();
    // Disabled, so it does not act on the player itself; the tests only read the rotationSpeed
    // that the scope writes into it.
    movement->setEnabled(false);
    fire = &spawn("FireControl");
    // The fire control starts switched off, so finding it active after a frame shows that the
    // controller's set-up turned it on.
    fire->setActive(false);
    zoomIn = &spawn("ZoomIn");
    zoomOut = &spawn("ZoomOut");
    zoomOut->setActive(false);
    engine::SceneObject& stage = spawn("Stage", &player);
    controller = &stage.addComponent<GameController>();
    controller->fireButton = fire;
    controller->zoomIn = zoomIn;
    controller->zoomOut = zoomOut;
    controller->snipper = makeImage("scope");
  }
  void TearDown() override {
    for (const std::string& line : logLines()) {
      // rfind with position 0 returns 0 only when the line begins with the word, so a reference
      // missing anywhere in a test fails it here.
      EXPECT_NE(line.rfind("MissingReference", 0), 0u) << line;
    }
    LevelWorld::TearDown();
  }
  // The field of view after each of `passes` GUI passes with the scope off.
  std::vector<float> glideBack(float from, int passes) {
    view->fieldOfView = from;
    std::vector<float> views;
    // No frame is stepped between passes, so each entry is the outcome of exactly one pass.
    for (int i = 0; i < passes; ++i) {
      controller->guiPass();
      views.push_back(view->fieldOfView);
    }
    return views;
  }

  engine::Camera* view = nullptr;
  PlayerRelativeControl* movement = nullptr;
  engine::SceneObject* fire = nullptr;
  engine::SceneObject* zoomIn = nullptr;
  engine::SceneObject* zoomOut = nullptr;
  GameController* controller = nullptr;
};

TEST_F(GameControllerTest, SetUpSwitchesTheFireControlOnAndTheScopeOff) {
  // Leftovers that set-up has to overwrite: the scope flag and the score go back to off and 0,
  // while MAX_HEALTH is the source of currentHealth.
  GameController::isSnipper = true;
  GameController::score = 30;
  FireButtonState::MAX_HEALTH = 1000;
  stepFrames(1);
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_FALSE(GameController::isSnipper);
  EXPECT_EQ(GameController::score, 0);
  EXPECT_EQ(controller->currentHealth, 1000.0f);
  // 0.332 x 800 = 265.6, cut to whole pixels.
  EXPECT_EQ(controller->btnHealthWidth, 265);
  EXPECT_EQ(controller->btnHealthX, 136);
  EXPECT_TRUE(controller->targetPointer);
  EXPECT_TRUE(drawn("targetPointer_new"));
}

// Whole degrees on the way back stall the glide at 51.
TEST_F(GameControllerTest, TheViewGlidesBackInWholeDegreesAndStallsAt51) {
  // The values fit a step of a tenth of the gap to 60, cut to whole degrees: 10 + 5 = 15, then 15
  // + 4.5 = 19.5 becomes 19. At 51 the step is 0.9, and 51.9 is cut back to 51.
  EXPECT_EQ(glideBack(10, 22), (std::vector<float>{15, 19, 23, 26, 29, 32, 34, 36, 38, 40, 42,
                                                   43, 44, 45, 46, 47, 48, 49, 50, 51, 51, 51}));
  const struct {
    float from;
    float settles;
  } cases[] = {{60, 60}, {75, 60}, {61, 60}, {55, 55}, {51, 51}, {50.5f, 51}};
  // Cutting helps on the way down, where 61 - 0.1 = 60.9 becomes 60, and stops the way up early,
  // where 55 + 0.5 stays 55.
  for (const auto& c : cases) {
    EXPECT_EQ(glideBack(c.from, 40).back(), c.settles) << "from " << c.from;
  }
}

TEST_F(GameControllerTest, WithTheScopeOnTheViewNarrowsUnderTheOverlay) {
  stepFrames(1);
  // Set after the first frame, because set-up switches the scope off.
  GameController::isSnipper = true;
  view->fieldOfView = 60;
  controller->guiPass();
  // The first pass takes 2 of the 50 degrees between 60 and 10. A step that shrinks with the gap
  // nears 10 without reaching it, hence the bounds below.
  EXPECT_FLOAT_EQ(view->fieldOfView, 58.0f);
  stepFrames(100);
  EXPECT_GT(view->fieldOfView, 10.0f);
  EXPECT_LT(view->fieldOfView, 11.0f);
  EXPECT_TRUE(drawn("scope"));
  EXPECT_EQ(drawOf("scope").rect, (engine::Rect{0, 0, 1280, 800}));
  EXPECT_FALSE(drawn("targetPointer_new"));
}

TEST_F(GameControllerTest, TheAimingMarkSitsHigherOnHorseback) {
  stepFrames(1);
  EXPECT_EQ(drawOf("targetPointer_new").rect,
            (engine::Rect{0.44f * 1280, 0.47f * 800, 0.055f * 1280, 0.09f * 800}));
  FireButtonState::enableHorse = true;
  stepFrames(1);
  // GUI y grows downward, so the mark moves up from 0.47 x 800 = 376 to 308.
  EXPECT_FLOAT_EQ(drawOf("targetPointer_new").rect.y, 0.385f * 800);
}

TEST_F(GameControllerTest, ScopeInputsDoNothingBeforeTimeReload) {
  controller->timeReload = 2;
  stepFrames(1);
  world.input().setAxis("Fire1", 1);
  // Fire1 stays pressed across the limit: after 1.5 s the press has no effect and leaves no log
  // line, and the next second passes the 2 s mark, where the same press takes hold.
  stepSeconds(1.5);
  EXPECT_FALSE(GameController::isSnipper);
  EXPECT_TRUE(linesStartingWith("ZoomPressedInput2").empty());
  EXPECT_TRUE(drawn("targetPointer_new"));
  stepSeconds(1);
  EXPECT_TRUE(GameController::isSnipper);
  EXPECT_FALSE(zoomIn->activeSelf());
  EXPECT_TRUE(zoomOut->activeSelf());
  EXPECT_EQ(movement->rotationSpeed, (engine::Vector2{15, 10}));
  // Held, it applies again and logs in every frame.
  const std::size_t lines = linesStartingWith("ZoomPressedInput2True").size();
  stepFrames(3);
  EXPECT_EQ(linesStartingWith("ZoomPressedInput2True").size(), lines + 3);
}

TEST_F(GameControllerTest, BothScopeInputsInOneFrameEndWithTheScopeOff) {
  stepFrames(1);
  world.input().setAxis("Fire1", 1);
  world.input().setAxis("Fire2", 1);
  stepFrames(1);
  EXPECT_FALSE(GameController::isSnipper);
  EXPECT_TRUE(zoomIn->activeSelf());
  EXPECT_FALSE(zoomOut->activeSelf());
  EXPECT_EQ(movement->rotationSpeed, (engine::Vector2{100, 56}));
  // The log gives the order within the frame: the input for the scope on is handled first and the
  // one for off second, so off wins.
  EXPECT_EQ(linesStartingWith("ZoomPressedInput2"),
            (std::vector<std::string>{"ZoomPressedInput2True", "ZoomPressedInput2False"}));
}

}  // namespace
}  // namespace test
