/*
 * Builds the spinner as a list of square dots set round a circle about the screen's centre; the
 * frame depends on the arguments alone, so nothing is kept between calls.
 */
#include "engine/render/ActivityIndicator.h"

#include <cmath>

namespace engine {

std::vector<DrawCommand> ActivityIndicator::commands(ActivityIndicatorStyle style,
                                                     double realSeconds, int width, int height) {
  constexpr double kTau = 6.283185307179586;
  const float radius = style == ActivityIndicatorStyle::Large ? 24.0f : 16.0f;  // pixels
  const float dot = radius * 0.4f;
  const float cx = static_cast<float>(width) / 2;
  const float cy = static_cast<float>(height) / 2;
  // The brightest dot steps round once a second, clockwise on screen.
  const int lead = static_cast<int>(std::floor(realSeconds * kDots)) % kDots;
  std::vector<DrawCommand> out;
  out.reserve(kDots);
  for (int i = 0; i < kDots; ++i) {
    const double angle = kTau * i / kDots;
    // With lead 2, dot 7 gives (2 - 7 + 8) % 8 = 3, drawn at alpha 0.7; the last of the trail, 7
    // behind, still shows at 0.3.
    const int behind = (lead - i + kDots) % kDots;  // 0: the leading dot
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rectangle;
    c.rect = {cx + radius * static_cast<float>(std::sin(angle)) - dot / 2,
              cy - radius * static_cast<float>(std::cos(angle)) - dot / 2, dot, dot};
    c.color = Color(1.0f, 1.0f, 1.0f, 1.0f - 0.1f * static_cast<float>(behind));
    out.push_back(c);
  }
  return out;
}

}  // namespace engine
