/*
 * Converts rectangles and text sizes from a canvas's reference pixels to the live screen. Elements
 * call the static functions, which look up the canvas for their object and pass the world's
 * current screen size to place or scale. No result is cached.
 */
#include "engine/gui/UiCanvas.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<UiCanvas>();

// The anchor's point as fractions of the screen, across and down.
Vector2 anchorPoint(UiAnchor anchor) {
  // In enum order and without Stretch, whose index of 9 lies past the end; place handles that
  // anchor before calling this.
  static constexpr std::array<Vector2, 9> kPoints = {
      Vector2{0, 0},    Vector2{0.5f, 0}, Vector2{1, 0},    Vector2{0, 0.5f}, Vector2{0.5f, 0.5f},
      Vector2{1, 0.5f}, Vector2{0, 1},    Vector2{0.5f, 1}, Vector2{1, 1}};
  return kPoints[static_cast<std::size_t>(anchor)];
}

Vector2 liveScreen(World& world) {
  const Screen& screen = world.screen();
  return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace

void UiCanvas::describe(ComponentTypeBuilder<UiCanvas>& t) {
  t.name("UiCanvas")
      .field("referenceSize", &UiCanvas::referenceSize)
      .field("sortOrder", &UiCanvas::sortOrder)
      .check(&UiCanvas::checkSize);
}

void UiCanvas::checkSize() const {
  // Both sides are divisors in scale and place. The negated test also refuses NaN.
  if (!(referenceSize.x >= 1 && referenceSize.y >= 1)) {
    throw std::runtime_error("\"referenceSize\" must be at least 1 x 1 pixels");
  }
}

float UiCanvas::scale(Vector2 screen) const {
  return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
}

Rect UiCanvas::place(const Rect& reference, UiAnchor anchor, Vector2 screen) const {
  if (anchor == UiAnchor::Stretch) {
    const float sx = screen.x / referenceSize.x;
    const float sy = screen.y / referenceSize.y;
    return {reference.x * sx, reference.y * sy, reference.width * sx, reference.height * sy};
  }
  // The anchor's point keeps its fraction of the screen, and the offset from it is scaled. On 2560
  // x 800 with a 1280 x 800 reference the factor is 1, so an UpperRight element at x 1180 lands at
  // 2560 + (1180 - 1280) = 2460.
  const float s = scale(screen);
  const Vector2 a = anchorPoint(anchor);
  return {a.x * screen.x + (reference.x - a.x * referenceSize.x) * s,
          a.y * screen.y + (reference.y - a.y * referenceSize.y) * s, reference.width * s,
          reference.height * s};
}

Rect UiCanvas::placeOnScreen(const SceneObject& object, const Rect& rect, UiAnchor anchor) {
  const Ref<UiCanvas> canvas = object.getComponentInParent<UiCanvas>(true);
  return canvas ? canvas->place(rect, anchor, liveScreen(object.world())) : rect;
}

float UiCanvas::scaleOnScreen(const SceneObject& object) {
  const Ref<UiCanvas> canvas = object.getComponentInParent<UiCanvas>(true);
  return canvas ? canvas->scale(liveScreen(object.world())) : 1.0f;
}

int UiCanvas::sortOrderOf(const SceneObject& object) {
  const Ref<UiCanvas> canvas = object.getComponentInParent<UiCanvas>(true);
  return canvas ? canvas->sortOrder : 0;
}

}  // namespace engine
