#include <iostream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"

int main(int argc, char** argv) {
  return runProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
