/*
 * Converts a RenderQuality to and from its lower-case name; matching is exact, so "High" or an
 * empty text gives no value.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

std::optional<RenderQuality> parseRenderQuality(std::string_view text) {
  if (text == "high") {
    return RenderQuality::High;
  }
  if (text == "low") {
    return RenderQuality::Low;
  }
  return std::nullopt;
}

const char* renderQualityName(RenderQuality quality) {
  return quality == RenderQuality::High ? "high" : "low";
}

}  // namespace engine
