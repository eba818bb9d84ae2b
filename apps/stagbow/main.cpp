/*
 * Hands the arguments after the program name, the standard streams and the desktop window opener
 * to runProgram, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/stagbow/Program.h"
#include "platform/desktop/gl/DesktopWindow.h"

int main(int argc, char** argv) {
  const platform::WindowOpener openWindow = &platform::DesktopWindow::open;
  return runProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                    &openWindow);
}
