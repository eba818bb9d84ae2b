#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How much the 3D view costs to draw. High: sun shadows from a shadow map, grass near the
// camera and (in the window) 4x multisampling; low: soft discs under models, no grass and no
// multisampling, for slow machines.
enum class RenderQuality { Low, High };

// "high" or "low"; empty for anything else.
std::optional<RenderQuality> parseRenderQuality(std::string_view text);
const char* renderQualityName(RenderQuality quality);

}  // namespace engine
