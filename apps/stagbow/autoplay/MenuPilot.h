#pragma once

namespace engine {
class World;
}

namespace autoplay {

class LevelChoice;
class Tapper;

// Taps the way from the menus into a level: the privacy notice's accept button, the main
// menu's play button, the character selection's select button (the archer shown first) and
// the level selection's button of the level to play next; and the low-memory dialog's cancel
// button wherever it shows.
class MenuPilot {
 public:
  enum class Outcome {
    None,        // no menu on screen
    Waiting,     // a menu, whose button is not ready for a tap yet
    Tapped,      // a button was tapped
    NoLevelLeft  // the level selection has no open level left that is not cleared
  };

  Outcome step(engine::World& world, Tapper& tapper, LevelChoice& choice, double now);
};

}  // namespace autoplay
