#include "apps/stagbow/autoplay/PadDriver.h"

#include <algorithm>
#include <array>

#include "apps/stagbow/autoplay/TouchSurface.h"

namespace autoplay {
namespace {

// Where a stroke starts, as fractions of the stroke area, in the order tried.
constexpr std::array<engine::Vector2, 5> kStarts = {
    {{0.5f, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}}};

}  // namespace

engine::Rect PadDriver::strokeArea(engine::Rect pad, engine::Vector2 screen) {
  // A band across the middle of the screen's height: the buttons on a pad sit near its
  // corners and edges.
  const float top = std::max(pad.yMin(), 0.36f * screen.y);
  const float bottom = std::min(pad.yMax(), 0.62f * screen.y);
  return {pad.xMin() + 0.08f * pad.width, top, 0.5f * pad.width, std::max(0.0f, bottom - top)};
}

void PadDriver::slide(engine::World& world, const TouchSurface& surface, engine::Vector2 pixels) {
  const engine::Ref<engine::TouchPad> pad = surface.pad();
  if (!pad) {
    finger_.lift(world);
    return;
  }
  const engine::Rect area = strokeArea(surface.rectOf(*pad), surface.screen());
  if (!finger_.down()) {
    for (const engine::Vector2 f : kStarts) {
      const engine::Vector2 start{area.x + f.x * area.width, area.y + f.y * area.height};
      if (surface.freeFor(*pad, start)) {
        finger_.press(world, start);
        return;
      }
    }
    return;
  }
  const engine::Vector2 step{std::clamp(pixels.x, -kMaxSlide, kMaxSlide),
                             std::clamp(pixels.y, -kMaxSlide, kMaxSlide)};
  if (step.sqrMagnitude() < 1e-4f) {
    return;  // a resting finger turns nothing
  }
  // Up on the screen is toward a smaller GUI y.
  const engine::Vector2 next{finger_.position().x + step.x, finger_.position().y - step.y};
  if (!area.contains(next) || !surface.freeFor(*pad, next)) {
    finger_.lift(world);
    return;
  }
  finger_.moveTo(world, next);
}

}  // namespace autoplay
