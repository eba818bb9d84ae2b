/*
 * Holds one local Euler angle inside an arc fixed at set-up. setUp turns the starting angle and
 * the two offsets into limit rotations; step measures the current angle against both and writes to
 * the transform only when a limit lies further off than the arc is wide. setUp must run before
 * step.
 */
#include "player/RotationConstraint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace {

const bool kRegistered = engine::registerComponent<RotationConstraint>();

constexpr float kRadToDeg = 57.29578f;

// The component of an Euler triple that the axis selects.
float& component(engine::Vector3& e, ConstraintAxis axis) {
  switch (axis) {
    case ConstraintAxis::X:
      return e.x;
    case ConstraintAxis::Y:
      return e.y;
    case ConstraintAxis::Z:
      return e.z;
  }
  throw std::out_of_range("no such constraint axis");
}

// Degrees between two rotations; nearly equal ones count as 0.
float angleBetween(engine::Quaternion a, engine::Quaternion b) {
  const float dot = engine::Quaternion::dot(a, b);
  if (dot > 0.999999f) {
    return 0.0f;
  }
  // The dot's sign is dropped because q and -q are the same rotation, and the cap at 1 keeps
  // rounding from giving acos an argument it answers with NaN.
  return 2.0f * std::acos(std::min(std::abs(dot), 1.0f)) * kRadToDeg;
}

}  // namespace

void RotationConstraint::setUp() {
  thisTransform = &transform();
  forRotAngle = &transform();

  switch (axis) {
    case ConstraintAxis::X:
      rotateAround = engine::Vector3::right();
      break;
    case ConstraintAxis::Y:
      rotateAround = engine::Vector3::up();
      break;
    case ConstraintAxis::Z:
      rotateAround = engine::Vector3::forward();
      break;
  }

  engine::Vector3 e = thisTransform->localEulerAngles();
  const engine::Quaternion start = engine::Quaternion::angleAxis(component(e, axis), rotateAround);
  minQuaternion = start * engine::Quaternion::angleAxis(min, rotateAround);
  maxQuaternion = start * engine::Quaternion::angleAxis(max, rotateAround);
  range = max - min;
}

void RotationConstraint::step() {
  engine::Vector3 e = thisTransform->localEulerAngles();
  // A reference into e, so the write below leaves the other two angles as read.
  float& angle = component(e, axis);
  const engine::Quaternion q = engine::Quaternion::angleAxis(angle, rotateAround);
  const float dMin = angleBetween(q, minQuaternion);
  const float dMax = angleBetween(q, maxQuaternion);
  // Inside the arc neither limit is further away than range. Started at 0 with limits -30 and 30,
  // range is 60; at 40 the distances are 70 and 10, so the angle goes to 30.
  if (dMin > range || dMax > range) {
    engine::Vector3 limit = (dMax < dMin ? maxQuaternion : minQuaternion).toEuler();
    angle = component(limit, axis);
    thisTransform->setLocalEulerAngles(e);
  }
}

void RotationConstraint::describe(engine::ComponentTypeBuilder<RotationConstraint>& t) {
  t.name("RotationConstraint")
      .field("axis", &RotationConstraint::axis, {"X", "Y", "Z"})
      .field("min", &RotationConstraint::min)
      .field("max", &RotationConstraint::max);
}
