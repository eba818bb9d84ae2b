#pragma once

#include <optional>
#include <set>

namespace engine {
class Store;
}

namespace autoplay {

// Which level of the level selection to play next: the first that is open and not cleared.
// Level 1 is always open and level N + 1 opens once level N's key holds "true", as the
// selection has it. Levels 1 to 5 count as cleared by their keys; besides, a level counts as
// done once this run cleared it, or found that it leads to a level this run has cleared.
class LevelChoice {
 public:
  static constexpr int kLevels = 6;  // the buttons of the level selection

  static bool open(const engine::Store& store, int level);
  bool done(const engine::Store& store, int level) const;
  // None when no level is left.
  std::optional<int> next(const engine::Store& store) const;

  // The level tapped in the selection, until the level it opened is known.
  void picked(int level) { picked_ = level; }
  std::optional<int> takePick();
  void markDone(int level) { done_.insert(level); }

 private:
  std::set<int> done_;
  std::optional<int> picked_;
};

}  // namespace autoplay
