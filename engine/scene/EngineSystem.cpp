/*
 * Holds the makers in a function-local static, created on first use, so registrations made during
 * static initialisation find the list ready.
 */
#include "engine/scene/EngineSystem.h"

#include <utility>

namespace engine {

namespace {

std::vector<EngineSystem::Maker>& makers() {
  static std::vector<EngineSystem::Maker> list;
  return list;
}

}  // namespace

bool EngineSystem::registerForEveryWorld(Maker maker) {
  makers().push_back(std::move(maker));
  return true;
}

const std::vector<EngineSystem::Maker>& EngineSystem::everyWorld() {
  return makers();
}

}  // namespace engine
