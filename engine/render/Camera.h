#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

class World;

// A perspective view from its object, looking along the object's forward axis (+z) with its up
// axis (+y) up on screen.
class Camera : public Behaviour {
 public:
  static void describe(ComponentTypeBuilder<Camera>& t);

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres
  bool isMain = false;           // the view the game is played through; set by content

  // Width over height: the screen's, unless set.
  float aspect() const;
  // A value that is not positive and finite follows the screen again.
  void setAspect(float aspect);

  // The first enabled camera marked main on an active object, in creation order; empty when
  // there is none.
  // NOLINTNEXTLINE(bugprone-exception-escape): the check takes any "main" for the program's own
  static Ref<Camera> main(World& world);

  // The ray from the near plane through a point of the view, x and y from 0 to 1 from the
  // bottom-left corner (z is not used). Its direction is unit length.
  Ray viewportPointToRay(Vector3 viewportPoint) const;
  // The same for a point in pixels from the bottom-left corner of the screen.
  Ray screenPointToRay(Vector3 screenPoint) const;

 private:
  float aspect_ = 0.0f;  // 0: the screen's
};

}  // namespace engine
