/*
 * Seeds the world's random generator before its fixed-pace loop runs anything.
 */
#include "platform/headless/HeadlessRunner.h"

namespace platform {

HeadlessRunner::HeadlessRunner(engine::World& world, std::uint64_t seed)
    : loop_(world, FrameLoop::Pace::Fixed) {
  world.random().setSeed(seed);
}

}  // namespace platform
