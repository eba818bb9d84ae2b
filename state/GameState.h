#pragma once

// Entry point over every class-wide value of the game.
struct GameState {
  // Puts every class-wide value back to its program-start value. A new run starts there anyway;
  // this is for a fresh start inside a process that already ran, such as a test binary.
  static void resetToProgramStart();
};
