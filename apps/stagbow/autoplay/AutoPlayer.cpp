/*
 * Makes one decision per frame: afterFrame() calls step(), which deals with ads first, then a
 * change of scene, then either the level on screen or the menus. A scene counts as a level when it
 * holds a LevelClearWatcher. What was learnt about the scene is kept in members from frame to
 * frame, and sceneChanged() renews it. Once ended_ holds a reason, no further step runs and
 * summary() gives that reason.
 */
#include "apps/stagbow/autoplay/AutoPlayer.h"

#include "apps/stagbow/autoplay/HudPilot.h"
#include "combat/FireButton.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/LevelClearWatcher.h"
#include "state/PersistedKeys.h"

namespace autoplay {
namespace {

// Finger ids far above the window's own (the mouse is 0, screen touches count up from 1).
constexpr int kTapFinger = 901;
constexpr int kStickFinger = 902;
constexpr int kPadFinger = 903;

std::string label(const std::pair<int, std::string>& scene) {
  return std::to_string(scene.first) + " \"" + scene.second + "\"";
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, double giveUp)
    : world_(world), giveUp_(giveUp), tapper_(kTapFinger), hunter_(kStickFinger, kPadFinger) {}

void AutoPlayer::afterFrame() {
  if (ended_) {
    return;
  }
  try {
    // Exceptions derived from std::exception become an ending; the release below then lets go of
    // stick and pad, as no later frame would.
    step();
  } catch (const std::exception& e) {
    ended_ = std::string("the game could not be read: ") + e.what();
  }
  if (ended_) {
    hunter_.release(world_);
  }
}

void AutoPlayer::giveUp() {
  hunter_.release(world_);
  // The cast drops the decimals that std::to_string prints for a double: 600.0 reads "600 s", not
  // "600.000000 s".
  ended_ =
      "gave up on " + label(scene_) + " after " + std::to_string(static_cast<int>(giveUp_)) + " s";
}

void AutoPlayer::step() {
  const double now = world_.time().realtimeSinceStartup();
  // Both calls stand before the first return, so a frame spent on an ad or a new scene does not
  // skip them.
  tapper_.afterFrame(world_);
  hunter_.afterFrame(world_);
  if (ads_.step(world_, tapper_)) {
    hunter_.release(world_);
    return;
  }
  // A level loaded again (a restart) keeps its scene but brings a new watcher.
  const engine::Ref<LevelClearWatcher> watcher = world_.findComponent<LevelClearWatcher>();
  if (std::pair<int, std::string> on{world_.activeSceneIndex(), world_.activeSceneName()};
      on != scene_ || watcher.tryGet() != watcher_.tryGet()) {
    // sceneChanged() reads scene_ and watcher_, so both must be stored before the call.
    scene_ = std::move(on);
    watcher_ = watcher;
    sceneChanged(now);
    // The new scene is built but has run no frame yet: nothing on it is set up or drawn.
    hunter_.release(world_);
    return;
  }
  if (watcher) {
    playLevel(*watcher, now);
    return;
  }
  hunter_.release(world_);
  // A scene with nothing it knows to tap (a level without its watcher) is left as a level is.
  if (now - sceneSince_ > giveUp_) {
    giveUp();
    return;
  }
  if (menus_.step(world_, tapper_, choice_, now) == MenuPilot::Outcome::NoLevelLeft) {
    ended_ = "no level left";
  }
}

void AutoPlayer::sceneChanged(double now) {
  sceneSince_ = now;
  report_.leave(now);
  hunter_.reset();
  nextTaps_ = 0;
  killsSeen_ = 0;
  gameOverSeen_ = false;
  const std::optional<int> pick = choice_.takePick();
  if (!watcher_) {
    levelPick_.reset();
    leaving_ = false;
    return;
  }
  // A restart or a next button brings no new pick, so the earlier one stays until a scene without
  // a watcher resets it.
  if (pick) {
    levelPick_ = pick;
  }
  leaving_ = clearedScenes_.contains(scene_);
  if (leaving_) {
    if (levelPick_) {
      choice_.markDone(*levelPick_);  // it leads to a level cleared before
    }
    return;
  }
  report_.enter(scene_.first, scene_.second, now);
}

void AutoPlayer::countKills() {
  const engine::Ref<FireButton> fire = world_.findComponent<FireButton>();
  // The counter is a running total, so only its rise is reported: 5 after a last reading of 3
  // gives 2 kills.
  if (fire && fire->counter > killsSeen_) {
    report_.kill(fire->counter - killsSeen_);
    killsSeen_ = fire->counter;
  }
}

void AutoPlayer::playLevel(const LevelClearWatcher& watcher, double now) {
  // Kills are read before the screen is judged, so the kill that clears the level is reported
  // ahead of the clear.
  countKills();
  const HudPilot::Screen screen = HudPilot::screen(watcher);
  if (screen != HudPilot::Screen::Playing) {
    hunter_.release(world_);
  }
  if (screen != HudPilot::Screen::GameOver) {
    gameOverSeen_ = false;
  }
  switch (screen) {
    case HudPilot::Screen::Cleared:
      if (!clearedScenes_.contains(scene_)) {
        clearedScenes_.insert(scene_);
        report_.cleared(now);
        if (levelPick_) {
          choice_.markDone(*levelPick_);
        }
      }
      if (!HudPilot::offersNext(watcher)) {
        ended_ = "no level left";
      } else if (HudPilot::tap(world_, tapper_, watcher, HudPilot::Button::Next) &&
                 ++nextTaps_ > kNextTries) {
        // Only taps really made are counted, as tap() returns false otherwise. With kNextTries at
        // 10, the eleventh in the same scene ends the run.
        ended_ = "the next button of " + label(scene_) + " loads no level";
      }
      return;
    case HudPilot::Screen::GameOver:
      if (!gameOverSeen_) {
        gameOverSeen_ = true;
        report_.gameOver();
      }
      HudPilot::tap(world_, tapper_, watcher, HudPilot::Button::Restart);
      return;
    case HudPilot::Screen::Paused:
      HudPilot::tap(world_, tapper_, watcher,
                    leaving_ ? HudPilot::Button::Menu : HudPilot::Button::Resume);
      return;
    case HudPilot::Screen::Playing:
      break;
  }
  // Leaving takes two taps in separate frames: pause here, then the menu button in the Paused case
  // above.
  if (leaving_) {
    HudPilot::tap(world_, tapper_, watcher, HudPilot::Button::Pause);
    return;
  }
  if (report_.inLevel(now) > giveUp_) {
    giveUp();
    return;
  }
  hunter_.step(world_, watcher, tapper_);
}

std::vector<std::string> AutoPlayer::summary(std::string_view stopped) const {
  return report_.lines(world_.time().realtimeSinceStartup(),
                       world_.store().getInt(PersistedKeys::kBestScore), ads_.adsShown(),
                       ads_.adsClosed(), ended_ ? std::string_view(*ended_) : stopped);
}

}  // namespace autoplay
