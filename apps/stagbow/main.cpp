#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "apps/stagbow/CommandLine.h"
#include "apps/stagbow/DemoScenes.h"
#include "engine/World.h"
#include "platform/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
  std::string error;
  const std::optional<CommandLine> line =
      CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "stagbow: " << error << "\n" << CommandLine::usage();
    return 2;
  }
  if (line->help) {
    std::cout << CommandLine::usage();
    return 0;
  }
  if (!line->headless) {
    std::cerr << "stagbow: this build has no window yet; running headless\n";
  }

  engine::World world;
  world.log().setKeepInMemory(false);
  world.log().setSink([](const std::string& l) { std::cout << l << '\n'; });
  world.setBuildList(demoBuildList());
  world.start(0);
  platform::HeadlessRunner runner(world, line->seed);
  const std::int64_t ran = runner.run(line->frames);
  std::cout << "stagbow: ran " << ran << " frames (" << world.time().time()
            << " s of game time), scene \"" << world.activeSceneName() << "\"\n";
  return 0;
}
