#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/desktop/GameWindow.h"

// The stagbow program: a game run or a store command. A game run opens a window through
// openWindow unless it is headless, there is no opener or no display. Returns the exit status:
// 0 normal end, 1 a store key not found, 2 bad flags, script or content, or a screenshot that
// could not be taken, 3 the store, the log or standard output could not be written (or the
// store read), or memory ran out.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const platform::WindowOpener* openWindow = nullptr);
