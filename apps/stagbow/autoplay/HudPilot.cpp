/*
 * Tells which screen lies over a level and taps that screen's buttons. tap() turns a button into
 * the image its skin style holds, asks DrawnButtons where that image was drawn and hands the point
 * to the tapper. Nothing is kept between calls, so a tap that is not possible yet is simply asked
 * for again in a later frame.
 */
#include "apps/stagbow/autoplay/HudPilot.h"

#include <optional>

#include "apps/stagbow/autoplay/DrawnButtons.h"
#include "apps/stagbow/autoplay/Tapper.h"
#include "engine/scene/World.h"
#include "level/GamePlay.h"
#include "level/LevelClearWatcher.h"
#include "state/GamePlayState.h"

namespace autoplay {
namespace {

// The custom styles of the HUD's skin that give its buttons their images.
constexpr int kPauseStyle = 3;
constexpr int kResumeStyle = 4;
constexpr int kRestartStyle = 5;
constexpr int kMenuStyle = 6;

}  // namespace

// The order of the tests decides when several hold: a cleared level wins over health at zero, and
// that wins over a pause.
HudPilot::Screen HudPilot::screen(const LevelClearWatcher& watcher) {
  // Without its collection the watcher never clears the level (it refuses to look).
  if (watcher.zombieCollection.tryGet() != nullptr && watcher.levelCleared()) {
    return Screen::Cleared;
  }
  if (GamePlayState::playerHealth <= 0.0f) {
    return Screen::GameOver;
  }
  return GamePlayState::isPause ? Screen::Paused : Screen::Playing;
}

bool HudPilot::offersNext(const LevelClearWatcher& watcher) {
  return watcher.rule().buttons != level::ClearButtons::MenuAndMoreGames;
}

bool HudPilot::tap(engine::World& world, Tapper& tapper, const LevelClearWatcher& watcher,
                   Button button) {
  const double now = world.time().realtimeSinceStartup();
  if (!tapper.ready(now)) {
    return false;
  }
  std::shared_ptr<const engine::Texture> image;
  if (button == Button::Next) {
    if (!offersNext(watcher)) {
      return false;
    }
    image = DrawnButtons::styleImage(watcher.gameCleardSkin, watcher.rule().nextStyle);
  } else {
    const engine::Ref<GamePlay> hud = world.findComponent<GamePlay>();
    if (!hud) {
      return false;
    }
    // Next was handled above, so the last choice can only be Restart.
    const int style = button == Button::Pause    ? kPauseStyle
                      : button == Button::Resume ? kResumeStyle
                      : button == Button::Menu   ? kMenuStyle
                                                 : kRestartStyle;
    image = DrawnButtons::styleImage(hud->guiSkin, style);
  }
  const std::optional<engine::Vector2> at = DrawnButtons(world).find(image);
  if (!at) {
    return false;
  }
  tapper.tap(world, *at, now);
  // True means that the tap was handed over, not that the game acted on it; AutoPlayer counts
  // these for the next button.
  return true;
}

}  // namespace autoplay
