/*
 * Runs the scope in two halves joined by the isSnipper flag. step() reads the inputs, sets the
 * flag, swaps the two zoom controls and changes the turning speed. guiPass() reads the flag, draws
 * either the aiming mark or the overlay, and moves the camera's field of view part of the way to
 * its target. setUp() starts the level with the flag off and loads the images that the drawing
 * needs.
 */
#include "level/GameController.h"

#include <cmath>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/gui/Gui.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "player/PlayerRelativeControl.h"
#include "state/FireButtonState.h"

namespace {

// Initialised for its side effect, which registers the component type; nothing here reads the
// value.
const bool kRegistered = engine::registerComponent<GameController>();

// Fields of view, degrees, and the share of the way covered per GUI pass.
constexpr float kScopeView = 10.0f;
constexpr float kOpenView = 60.0f;
// Applied to the remaining gap at each GUI pass, so the zoom slows as it nears its target and its
// speed depends on how often passes run. From 60 the view goes to 58, then 56.08.
constexpr float kScopeGlide = 0.04f;
constexpr float kOpenGlide = 0.1f;

// Turning speeds of the movement controller with the scope on and off.
constexpr engine::Vector2 kScopeTurning{15.0f, 10.0f};
constexpr engine::Vector2 kOpenTurning{100.0f, 56.0f};

// Height of the aiming mark as a share of the screen: higher on horseback.
constexpr float kMarkOnHorse = 0.385f;
constexpr float kMarkOnFoot = 0.47f;

}  // namespace

// Behaviour comes first among the bases, so world() can already be used to build the second one.
GameController::GameController() : ScreenSizeAtStart(world().screen()) {}

void GameController::describe(engine::ComponentTypeBuilder<GameController>& t) {
  t.name("GameController")
      .field("guiSkin", &GameController::guiSkin)
      .field("levelClearTex", &GameController::levelClearTex)
      .field("comingsoon", &GameController::comingsoon)
      .field("snipper", &GameController::snipper)
      .field("texSnipper", &GameController::texSnipper)
      .field("timeReload", &GameController::timeReload)
      .field("joystick", &GameController::joystick)
      .field("touchpad", &GameController::touchpad)
      .field("fireButton", &GameController::fireButton)
      .field("level", &GameController::level)
      .field("zoomIn", &GameController::zoomIn)
      .field("zoomOut", &GameController::zoomOut)
      .operation("loadResources", &GameController::loadResources);
}

// Field and resource names do not match one to one: pausetex holds "texPause", while texPause
// holds "pause".
void GameController::loadResources() {
  engine::AssetLibrary& assets = world().assets();
  engine::Log& log = world().log();
  gameOver = assets.resource<engine::Texture>("game-over", log);
  pausetex = assets.resource<engine::Texture>("texPause", log);
  texPause = assets.resource<engine::Texture>("pause", log);
  targetPointer = assets.resource<engine::Texture>("targetPointer_new", log);
  texResume = assets.resource<engine::Texture>("texResume", log);
  texRestart = assets.resource<engine::Texture>("texRestart", log);
  texMenu = assets.resource<engine::Texture>("texMenu", log);
  texBG = assets.resource<engine::Texture>("texBG", log);
  clockBG = assets.resource<engine::Texture>("clockBG", log);
  clockFG = assets.resource<engine::Texture>("clockFG", log);
}

void GameController::setUp() {
  fireButton->setActive(true);
  isPause = false;
  score = 0;
  // The casts cut the fraction off, so 45.9 becomes 45 pixels.
  btnHealthX = static_cast<std::int32_t>(0.17f * SH);
  btnHealthY = static_cast<std::int32_t>(0.065f * SH);
  btnHealthWidth = static_cast<std::int32_t>(0.332f * SH);
  btnHealthHeight = static_cast<std::int32_t>(0.043f * SH);
  loadResources();
  currentHealth = FireButtonState::MAX_HEALTH;
  // Only the flag is reset; the zoom controls keep the state the scene gave them until the first
  // scope input.
  isSnipper = false;
}

void GameController::step() {
  const engine::Input& input = world().input();
  const float t = world().time().time();
  const auto reload = static_cast<float>(timeReload);
  // Runs at every step while the input is held, so it sets states and does not toggle them. The
  // comparison is strict: with timeReload at 3, an input at exactly 3.0 seconds is still ignored.
  if (input.axis("Fire1") > 0 && t > reload) {
    isSnipper = true;
    zoomIn->setActive(false);
    zoomOut->setActive(true);
    object().getComponentInParent<PlayerRelativeControl>()->rotationSpeed = kScopeTurning;
    world().log().write("ZoomPressedInput2True");
  }
  // Comes second, so when both inputs are held the scope ends up off.
  if (input.axis("Fire2") > 0 && t > reload) {
    isSnipper = false;
    zoomIn->setActive(true);
    zoomOut->setActive(false);
    world().log().write("ZoomPressedInput2False");
    object().getComponentInParent<PlayerRelativeControl>()->rotationSpeed = kOpenTurning;
  }
}

void GameController::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  const auto W = static_cast<float>(world().screen().width());
  const auto H = static_cast<float>(world().screen().height());
  gui.setDepth(0);
  if (!isSnipper) {
    // On a screen 1000 pixels high the mark's top edge lies at 385 on horseback and at 470 on
    // foot.
    const float f = FireButtonState::enableHorse ? kMarkOnHorse : kMarkOnFoot;
    gui.drawTexture({0.44f * W, f * H, 0.055f * W, 0.09f * H}, targetPointer);
  }
  engine::Camera& camera = *engine::Camera::main(world());
  const float v = camera.fieldOfView;
  if (isSnipper) {
    // The view is changed before the overlay is drawn, and the next pass continues from the value
    // left in the camera; no separate zoom progress is kept.
    camera.fieldOfView = v + (kScopeView - v) * kScopeGlide;
    gui.drawTexture({0.0f, 0.0f, SW, SH}, snipper, engine::ScaleMode::StretchToFill);
  } else {
    // Whole degrees on the way back: the glide stalls at 51, where a tenth of the way is
    // less than one degree.
    camera.fieldOfView = std::trunc(v + (kOpenView - v) * kOpenGlide);
  }
}
