/*
 * Works out each frame how far the view can reach along the object's forward axis. setUp stores
 * the resting local position, which step needs to build the wanted point. A linecast from origin
 * to that point sets targetZoom, and currentZoom then jumps or eases toward it. Both origin and a
 * parent transform must be present, since step uses them unconditionally.
 */
#include "player/ZoomCamera.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<ZoomCamera>();

// Obstruction ignores what rays ignore by default (layers 2 and 4) and layer 8.
constexpr int kObstructionLayers = engine::PhysicsWorld::kDefaultRaycastLayers & ~(1 << 8);

}  // namespace

void ZoomCamera::setUp() {
  thisTransform = &transform();
  defaultLocalPosition = thisTransform->localPosition();
  currentZoom = zoom;
}

void ZoomCamera::step() {
  // Not std::clamp: limits swapped in the scene must not be undefined behaviour.
  zoom = engine::MathUtil::clamp(zoom, zoomMin, zoomMax);

  const engine::Ref<engine::Transform> parent = thisTransform->parent();
  // Forward is a world direction, so it is turned into the parent's space before being added to
  // the local resting position.
  const engine::Vector3 forward = thisTransform->forward();
  const engine::Vector3 wanted = parent->transformPoint(
      defaultLocalPosition + parent->inverseTransformDirection(forward * zoom));

  engine::RaycastHit hit;
  if (engine::PhysicsWorld::of(world()).linecast(origin->position(), wanted, hit,
                                                 kObstructionLayers)) {
    targetZoom = (hit.point + forward - parent->transformPoint(defaultLocalPosition)).magnitude();
  } else {
    targetZoom = zoom;
  }
  // A blocked distance comes from the scenery, not from the limits, so it is clamped too: with the
  // default limits a measured 7 becomes 5.
  targetZoom = engine::MathUtil::clamp(targetZoom, zoomMin, zoomMax);

  // Without smoothZoomIn a rising target is taken at once, while a falling one is eased: from 2, a
  // target of 4 is reached this frame, but a target of 1 gradually.
  if (!smoothZoomIn && targetZoom > currentZoom) {
    currentZoom = targetZoom;
  } else {
    currentZoom = engine::MathUtil::smoothDamp(currentZoom, targetZoom, zoomVelocity, seekTime,
                                               world().time().deltaTime());
  }
}

void ZoomCamera::describe(engine::ComponentTypeBuilder<ZoomCamera>& t) {
  t.name("ZoomCamera")
      .field("origin", &ZoomCamera::origin)
      .field("zoom", &ZoomCamera::zoom)
      .field("zoomMin", &ZoomCamera::zoomMin)
      .field("zoomMax", &ZoomCamera::zoomMax)
      .field("seekTime", &ZoomCamera::seekTime)
      .field("smoothZoomIn", &ZoomCamera::smoothZoomIn);
}
