#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/stagbow/autoplay/AdCloser.h"
#include "apps/stagbow/autoplay/Hunter.h"
#include "apps/stagbow/autoplay/LevelChoice.h"
#include "apps/stagbow/autoplay/MenuPilot.h"
#include "apps/stagbow/autoplay/RunReport.h"
#include "apps/stagbow/autoplay/Tapper.h"
#include "engine/core/Ref.h"
#include "level/LevelClearWatcher.h"

namespace engine {
class World;
}

namespace autoplay {

// Plays the game as a person would, through the touch screen alone: it reads what is on
// screen and where things are in the world, and puts its fingers down for the next frame. It
// taps through the start scene and the menus, plays the first open level that is not cleared,
// goes on through each clear panel's next button and closes the full-screen ads, until no
// level is left. A level that it finds itself in again after clearing it in this run (a next
// button that replays it) it leaves through the pause dialog for the menus, which then offer
// the next level not cleared. It touches nothing but the input, so the same content, seed and
// screen give the same run.
class AutoPlayer {
 public:
  static constexpr double kGiveUp = 600.0;  // seconds in one level, or in any one scene
  static constexpr int kNextTries = 10;     // taps on a next button that loads nothing

  explicit AutoPlayer(engine::World& world, double giveUp = kGiveUp);

  // After every frame: reads the screen and moves the fingers for the next frame. What it
  // cannot read (content the game itself refuses) ends the autoplay, said in its summary,
  // rather than the program.
  void afterFrame();
  // It stopped by itself: no level is left, or it gave up.
  bool finished() const { return ended_.has_value(); }
  // The summary; `stopped` says why the run ended when it did not finish by itself.
  std::vector<std::string> summary(std::string_view stopped) const;

  const RunReport& report() const { return report_; }
  int adsShown() const { return ads_.adsShown(); }

 private:
  void step();
  void sceneChanged(double now);
  void giveUp();
  void playLevel(const LevelClearWatcher& watcher, double now);
  void countKills();

  engine::World& world_;
  double giveUp_;
  Tapper tapper_;
  Hunter hunter_;
  MenuPilot menus_;
  AdCloser ads_;
  LevelChoice choice_;
  RunReport report_;
  std::optional<std::string> ended_;

  std::pair<int, std::string> scene_{-1, ""};  // build index and name on screen
  double sceneSince_ = 0;                      // when it came
  engine::Ref<LevelClearWatcher> watcher_;     // of the level on screen
  std::optional<int> levelPick_;               // the level of the selection that opened this one
  std::set<std::pair<int, std::string>> clearedScenes_;
  bool leaving_ = false;  // cleared before in this run: back to the menus
  bool gameOverSeen_ = false;
  int nextTaps_ = 0;
  int killsSeen_ = 0;  // the level's kill counter as last read
};

}  // namespace autoplay
