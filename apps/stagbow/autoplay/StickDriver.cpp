#include "apps/stagbow/autoplay/StickDriver.h"

#include <array>

#include "apps/stagbow/autoplay/TouchSurface.h"

namespace autoplay {
namespace {

// Where the base goes, as fractions of the joystick's area, in the order tried.
constexpr std::array<engine::Vector2, 4> kBases = {
    {{0.45f, 0.5f}, {0.6f, 0.6f}, {0.35f, 0.7f}, {0.5f, 0.35f}}};
constexpr float kReach = 1.25f;  // the knob's offset, in stick radii

}  // namespace

void StickDriver::push(engine::World& world, const TouchSurface& surface, engine::Vector2 axes) {
  const engine::Ref<engine::VirtualJoystick> stick = surface.joystick();
  if (!stick || axes.sqrMagnitude() < 1e-6f) {
    finger_.lift(world);
    return;
  }
  const float radius = stick->radius * surface.screen().y;
  if (!finger_.down()) {
    const engine::Rect area = surface.rectOf(*stick);
    for (const engine::Vector2 f : kBases) {
      const engine::Vector2 base{area.x + f.x * area.width, area.y + f.y * area.height};
      if (surface.freeFor(*stick, base)) {
        base_ = base;
        finger_.press(world, base);
        return;  // the stick reads zero in the frame its finger goes down
      }
    }
    return;
  }
  const engine::Vector2 direction = axes * (1.0f / axes.magnitude());
  // GUI y grows downward; forward on the stick is up on the screen.
  finger_.moveTo(
      world, {base_.x + direction.x * kReach * radius, base_.y - direction.y * kReach * radius});
}

}  // namespace autoplay
