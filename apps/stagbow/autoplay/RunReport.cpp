/*
 * Keeps a clock and counts for each level entry and turns them into the text summary. enter opens
 * or resumes an entry, kill, gameOver and cleared change the current one, and leave stops its
 * clock. Seconds are added to an entry only when its clock stops; until then the running part is
 * now minus since_.
 */
#include "apps/stagbow/autoplay/RunReport.h"

#include <cstdio>

namespace autoplay {
namespace {

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

std::string count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void RunReport::enter(int index, const std::string& name, double now) {
  // Adds the time of a level still open before since_ is overwritten; without this those seconds
  // would be lost.
  leave(now);
  // Only the last entry can be resumed. An uncleared one goes on with its counts and time, while a
  // cleared level entered again gets a new entry.
  if (levels_.empty() || levels_.back().index != index || levels_.back().name != name ||
      levels_.back().cleared) {
    levels_.push_back({index, name, 0, 0, 0, false});
  }
  current_ = static_cast<int>(levels_.size()) - 1;
  since_ = now;
}

// The pointer leads into levels_, so it may dangle once enter adds an entry.
const RunReport::Level* RunReport::current() const {
  return current_ < 0 ? nullptr : &levels_[static_cast<std::size_t>(current_)];
}

void RunReport::leave(double now) {
  if (current_ >= 0) {
    Level& l = levels_[static_cast<std::size_t>(current_)];
    // cleared() has already added this level's time. Entered at 10, cleared at 40 and left at 45,
    // it keeps 30 s.
    if (!l.cleared) {
      l.seconds += now - since_;
    }
    current_ = -1;
  }
}

void RunReport::kill(int count) {
  if (current_ >= 0) {
    levels_[static_cast<std::size_t>(current_)].kills += count;
  }
}

void RunReport::gameOver() {
  if (current_ >= 0) {
    ++levels_[static_cast<std::size_t>(current_)].gameOvers;
  }
}

void RunReport::cleared(double now) {
  if (current_ >= 0) {
    Level& l = levels_[static_cast<std::size_t>(current_)];
    // A repeated call changes nothing, so the time of the first clear stands.
    if (!l.cleared) {
      l.seconds += now - since_;
      l.cleared = true;
    }
  }
}

double RunReport::inLevel(double now) const {
  const Level* l = current();
  if (l == nullptr) {
    return 0;
  }
  return l->cleared ? l->seconds : l->seconds + (now - since_);
}

int RunReport::levelsCleared() const {
  int n = 0;
  for (const Level& l : levels_) {
    n += l.cleared ? 1 : 0;
  }
  return n;
}

int RunReport::kills() const {
  int n = 0;
  for (const Level& l : levels_) {
    n += l.kills;
  }
  return n;
}

std::vector<std::string> RunReport::lines(double now, int bestScore, int adsShown, int adsClosed,
                                          std::string_view ended) const {
  std::vector<std::string> out = {"autoplay: levels cleared: " + std::to_string(levelsCleared()),
                                  "autoplay: kills: " + std::to_string(kills()),
                                  "autoplay: best score: " + std::to_string(bestScore),
                                  "autoplay: ads shown: " + std::to_string(adsShown) +
                                      " full-screen, closed " + std::to_string(adsClosed)};
  for (const Level& l : levels_) {
    // Compared by address, since entries can share an index and name, and only the current one can
    // have a running clock.
    const double played = &l == current() ? inLevel(now) : l.seconds;
    std::string line = "autoplay: " + std::to_string(l.index) + " \"" + l.name +
                       "\": " + (l.cleared ? "cleared in " : "not cleared, ") + seconds(played) +
                       ", " + count(l.kills, "kill", "kills");
    if (l.gameOvers > 0) {
      line += ", " + count(l.gameOvers, "game over", "game overs");
    }
    out.push_back(std::move(line));
  }
  out.push_back("autoplay: ended: " + std::string(ended));
  return out;
}

}  // namespace autoplay
