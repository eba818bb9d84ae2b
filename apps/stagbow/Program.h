#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The stagbow program: a game run (headless for now) or a store command. Returns the exit
// status: 0 normal end, 1 a store key not found, 2 bad flags, script or content.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
