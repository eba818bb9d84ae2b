#pragma once

#include <string_view>

#include "engine/scene/EngineSystem.h"

namespace engine {

class World;

// How finely the 3D view is drawn: the player's choice, which every frame carries to the
// backend (RenderFrame::quality). Automatic lets the backend choose for itself; only a
// platform that can (the browser) offers it.
enum class QualityLevel { High, Low, Automatic };

// The name content, the store and the settings screen use: "High", "Low", "Auto".
std::string_view qualityName(QualityLevel level);

// The world's graphics quality: what the player chose, what a player who chose nothing gets,
// and whether the platform offers Automatic. Kept for the whole run, across scene loads.
class GraphicsQuality : public EngineSystem {
 public:
  static GraphicsQuality& of(World& world);

  QualityLevel level() const { return level_; }
  // Automatic where the platform does not offer it is High.
  void choose(QualityLevel level);
  bool automaticOffered() const { return automaticOffered_; }
  // The platform's, at start-up: whether it can choose for itself (the browser).
  void offerAutomatic(bool offered) { automaticOffered_ = offered; }
  // What a player who chose nothing gets (High unless the platform or the program says
  // otherwise); chosen at once.
  QualityLevel platformDefault() const { return default_; }
  void setPlatformDefault(QualityLevel level);

 private:
  QualityLevel level_ = QualityLevel::High;
  QualityLevel default_ = QualityLevel::High;
  bool automaticOffered_ = false;
};

}  // namespace engine
