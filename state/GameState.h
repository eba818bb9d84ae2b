#pragma once

// Entry point over every class-wide value of the game (see state/ClassWide.h).
struct GameState {
  using Reset = void (*)();

  // Puts every class-wide value back to its program-start value. A new run starts there anyway;
  // this is for a fresh start inside a process that already ran, such as a test binary or a
  // program that runs several scripts.
  static void resetToProgramStart();

  // Adds a class's reset to those that resetToProgramStart runs. Each class enrols itself while
  // the program starts; returns true so that the enrolment can initialise a static member.
  static bool enrolReset(Reset reset);
};
