#include "state/GameState.h"

#include <vector>

namespace {

// Built on first use, so that enrolments from any file's static initialisation find it.
std::vector<GameState::Reset>& enrolled() {
  static std::vector<GameState::Reset> resets;
  return resets;
}

}  // namespace

void GameState::resetToProgramStart() {
  for (Reset reset : enrolled()) {
    reset();
  }
}

bool GameState::enrolReset(Reset reset) {
  enrolled().push_back(reset);
  return true;
}
