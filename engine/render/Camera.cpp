/*
 * Turns points of the view into world rays and finds the world's main camera. Pixel points are
 * scaled to the 0 to 1 range and handed to the viewport version, which builds the ray from the
 * field of view, the aspect and the object's pose. The aspect comes from the world's screen at
 * each call while no positive value is stored.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Camera>();

}  // namespace

void Camera::describe(ComponentTypeBuilder<Camera>& t) {
  t.name("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("isMain", &Camera::isMain)
      .property("aspect", &Camera::setAspect);
}

float Camera::aspect() const {
  if (aspect_ > 0) {
    return aspect_;
  }
  const Screen& screen = world().screen();
  return static_cast<float>(screen.width()) / static_cast<float>(screen.height());
}

void Camera::setAspect(float aspect) {
  aspect_ = std::isfinite(aspect) && aspect > 0 ? aspect : 0.0f;
}

// NOLINTNEXTLINE(bugprone-exception-escape): the check takes any "main" for the program's own
Ref<Camera> Camera::main(World& world) {
  for (Camera* camera : world.componentsOfType<Camera>()) {
    if (camera->isMain && camera->enabled() && camera->alive() &&
        camera->object().activeInHierarchy()) {
      return Ref<Camera>(camera);
    }
  }
  return {};
}

Ray Camera::viewportPointToRay(Vector3 viewportPoint) const {
  const float tanHalf = std::tan(0.5f * fieldOfView * MathUtil::kDeg2Rad);
  // The point on a plane one metre ahead, in the camera's own axes.
  const Vector3 ahead{(2.0f * viewportPoint.x - 1.0f) * tanHalf * aspect(),
                      (2.0f * viewportPoint.y - 1.0f) * tanHalf, 1.0f};
  // The point still has z = 1 here, so scaling by nearClipPlane puts the origin on the near plane;
  // normalising first would pull off-centre origins closer.
  const Transform& t = transform();
  const Quaternion rotation = t.rotation();
  return {t.position() + rotation * (ahead * nearClipPlane), (rotation * ahead).normalized()};
}

Ray Camera::screenPointToRay(Vector3 screenPoint) const {
  const Screen& screen = world().screen();
  return viewportPointToRay({screenPoint.x / static_cast<float>(screen.width()),
                             screenPoint.y / static_cast<float>(screen.height()), 0.0f});
}

}  // namespace engine
