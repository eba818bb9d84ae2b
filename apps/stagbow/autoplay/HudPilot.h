#pragma once

namespace engine {
class World;
}
class LevelClearWatcher;

namespace autoplay {

class Tapper;

// The screens over a level and their buttons: the HUD's pause button, its pause dialog and
// game-over panel, and the level-clear panel. Buttons are found by their images.
class HudPilot {
 public:
  enum class Screen { Playing, Paused, GameOver, Cleared };
  enum class Button { Pause, Resume, Restart, Menu, Next };

  static Screen screen(const LevelClearWatcher& watcher);
  // Whether the clear panel offers a next level (the last level's does not).
  static bool offersNext(const LevelClearWatcher& watcher);
  // Taps the button if it is on screen and the tapper is ready; false otherwise.
  static bool tap(engine::World& world, Tapper& tapper, const LevelClearWatcher& watcher,
                  Button button);
};

}  // namespace autoplay
