#pragma once

#include <string>

namespace engine {
class World;
}

namespace autoplay {

class Tapper;

// Closes the full-screen ads: while one covers the game (and takes its input), it waits for
// the countdown and then taps the ad's close button. It counts the ads it saw and closed.
class AdCloser {
 public:
  // True while an ad covers the game: nothing else is tapped then.
  bool step(engine::World& world, Tapper& tapper);

  int adsShown() const { return shown_; }
  int adsClosed() const { return closed_; }

 private:
  bool covering_ = false;
  bool tapped_ = false;  // the close button of the ad on screen was tapped
  std::string title_;    // of the ad on screen
  double secondsLeft_ = 0;
  int shown_ = 0;
  int closed_ = 0;
};

}  // namespace autoplay
