#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

// Holds a zoom distance along the object's forward axis within limits, and works out how far
// the view may reach from `origin` before scenery blocks it (`currentZoom`).
//
// The smoothed distance is computed but not applied to the transform: the movement controller
// places the main camera at fixed local positions every frame (on foot and on horseback), and
// moving it here as well would fight that placement.
class ZoomCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> origin;
  float zoom = 0.0f;
  float zoomMin = -5.0f;
  float zoomMax = 5.0f;
  float seekTime = 1.0f;  // s
  bool smoothZoomIn = false;
  engine::Vector3 defaultLocalPosition;
  engine::Ref<engine::Transform> thisTransform;
  float currentZoom = 0.0f;
  float targetZoom = 0.0f;
  float zoomVelocity = 0.0f;

  void setUp() override;
  void step() override;

  static void describe(engine::ComponentTypeBuilder<ZoomCamera>& t);
};
