#include "platform/headless/HeadlessRunner.h"

namespace platform {

HeadlessRunner::HeadlessRunner(engine::World& world, std::uint64_t seed) : world_(world) {
  world_.random().setSeed(seed);
}

std::int64_t HeadlessRunner::run(std::int64_t frames) {
  std::int64_t ran = 0;
  while (ran < frames && !world_.device().quitRequested()) {
    world_.runFrame(kStep);
    ++ran;
  }
  return ran;
}

}  // namespace platform
