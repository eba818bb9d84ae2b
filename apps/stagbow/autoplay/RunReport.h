#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

// What an autoplay run did, level by level, for the summary at its end. Times are seconds of
// real time (the frame time of a headless run).
class RunReport {
 public:
  struct Level {
    int index = 0;  // build index
    std::string name;
    double seconds = 0;  // played so far, every try counted
    int kills = 0;
    int gameOvers = 0;
    bool cleared = false;
  };

  // A level starts, or starts again after a game over (the same scene as the last entry).
  void enter(int index, const std::string& name, double now);
  // The level on screen is left or the run ends: its clock stops.
  void leave(double now);
  void kill(int count);
  void gameOver();
  void cleared(double now);
  // Seconds spent in the current level; 0 outside one.
  double inLevel(double now) const;
  const Level* current() const;

  int levelsCleared() const;
  int kills() const;
  const std::vector<Level>& levels() const { return levels_; }

  // The summary at `now`: levels cleared, kills, best score, ads shown, one line per level, and
  // why the run ended.
  std::vector<std::string> lines(double now, int bestScore, int adsShown, int adsClosed,
                                 std::string_view ended) const;

 private:
  std::vector<Level> levels_;
  int current_ = -1;  // the entry of the level on screen
  double since_ = 0;  // when the current level's clock last started
};

}  // namespace autoplay
