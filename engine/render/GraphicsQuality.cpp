/*
 * Keeps the quality level in force for a world and resolves it to what is drawn. The system is
 * created on first request and reused after that. Setting the platform default also overwrites the
 * current level, so it has to come before a player's choice is applied.
 */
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

QualityLevel qualityLevel(RenderQuality quality) {
  return quality == RenderQuality::High ? QualityLevel::High : QualityLevel::Low;
}

GraphicsQuality& GraphicsQuality::of(World& world) {
  if (GraphicsQuality* existing = world.system<GraphicsQuality>()) {
    return *existing;
  }
  return world.addSystem(std::make_unique<GraphicsQuality>());
}

void GraphicsQuality::choose(QualityLevel level) {
  // The offer is checked only at this moment: Automatic chosen before offerAutomatic(true) is
  // stored as High and stays High afterwards.
  level_ = level == QualityLevel::Automatic && !automaticOffered_ ? QualityLevel::High : level;
}

RenderQuality GraphicsQuality::drawn(RenderQuality picked) const {
  switch (level_) {
    case QualityLevel::High:
      return RenderQuality::High;
    case QualityLevel::Low:
      return RenderQuality::Low;
    case QualityLevel::Automatic:
      break;
  }
  return picked;
}

void GraphicsQuality::setPlatformDefault(QualityLevel level) {
  default_ = level;
  level_ = level;
}

}  // namespace engine
