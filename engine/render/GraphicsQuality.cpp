#include "engine/render/GraphicsQuality.h"

#include <memory>

#include "engine/scene/World.h"

namespace engine {

std::string_view qualityName(QualityLevel level) {
  switch (level) {
    case QualityLevel::High:
      return "High";
    case QualityLevel::Low:
      return "Low";
    case QualityLevel::Automatic:
      return "Auto";
  }
  return "High";
}

GraphicsQuality& GraphicsQuality::of(World& world) {
  if (GraphicsQuality* existing = world.system<GraphicsQuality>()) {
    return *existing;
  }
  return world.addSystem(std::make_unique<GraphicsQuality>());
}

void GraphicsQuality::choose(QualityLevel level) {
  level_ = level == QualityLevel::Automatic && !automaticOffered_ ? QualityLevel::High : level;
}

void GraphicsQuality::setPlatformDefault(QualityLevel level) {
  choose(level);
  default_ = level_;
}

}  // namespace engine
