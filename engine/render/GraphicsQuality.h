#pragma once

#include <string_view>

#include "engine/render/RenderQuality.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class World;

// How finely the 3D view is drawn, as the player chooses it. Automatic draws what the platform
// picks (the window's --quality, the page's address or its frame rate): every player's until
// they choose, and a choice only where the platform offers it (the browser).
enum class QualityLevel { High, Low, Automatic };

// The name content, the store and the settings screen use: "High", "Low", "Auto".
std::string_view qualityName(QualityLevel level);
// The level that draws at `quality`.
QualityLevel qualityLevel(RenderQuality quality);

// The world's graphics quality: what the player chose, what a player who chose nothing gets,
// and whether the platform offers Automatic. Kept for the whole run, across scene loads.
class GraphicsQuality : public EngineSystem {
 public:
  static GraphicsQuality& of(World& world);

  QualityLevel level() const { return level_; }
  // What is drawn when the platform picks `picked`.
  RenderQuality drawn(RenderQuality picked) const;
  // The player's choice; Automatic where the platform does not offer it is High.
  void choose(QualityLevel level);
  // What a player who chose nothing gets.
  void useDefault() { level_ = default_; }
  bool automaticOffered() const { return automaticOffered_; }
  // The platform's, at start-up: whether it can choose for itself (the browser).
  void offerAutomatic(bool offered) { automaticOffered_ = offered; }
  // What a player who chose nothing gets (Automatic unless the platform says otherwise); chosen
  // at once.
  QualityLevel platformDefault() const { return default_; }
  void setPlatformDefault(QualityLevel level);

 private:
  QualityLevel level_ = QualityLevel::Automatic;
  QualityLevel default_ = QualityLevel::Automatic;
  bool automaticOffered_ = false;
};

}  // namespace engine
