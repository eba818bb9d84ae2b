/*
 * Recomputes the plane's place and size at each step from the main camera, so it follows movement
 * and zoom.
 */
#include "level/FillScreen.h"

#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<FillScreen>();

constexpr float kBeyondNearPlane = 5.0f;  // units
constexpr float kPlaneSize = 10.0f;       // units: the side of the plane at scale 1
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

void FillScreen::describe(engine::ComponentTypeBuilder<FillScreen>& t) {
  t.name("FillScreen");
}

void FillScreen::step() {
  const engine::Camera& camera = *engine::Camera::main(world());
  const engine::Transform& view = camera.transform();
  const float d = camera.nearClipPlane + kBeyondNearPlane;
  transform().setPosition(view.position() + view.forward() * d);
  transform().lookAt(view.position());
  transform().rotate({90.0f, 0.0f, 0.0f});
  // Visible height at distance d over the plane's side: near plane 1 gives d = 6, and at 90
  // degrees 2 * 6 * tan(45) = 12, so s = 1.2. The field of view is vertical; the aspect widens x.
  const float s = 2.0f * d * std::tan(camera.fieldOfView * kDegreesToRadians * 0.5f) / kPlaneSize;
  transform().setLocalScale({s * camera.aspect(), 1.0f, s});
}
