#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

// An arrow of the quiver. Once shot it flies straight at a fixed speed, turned along its path,
// for a fixed life, then stops where it is, or goes back to its quiver place once it has been
// marked to. The flight is only for the look: the hit test decides hits by a ray of its own.
//
// The arrow's object also carries a rigid body and a collider, which the arrow keeps still in
// flight and switches off while it has a parent.
class projectile : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<projectile>& t);

  engine::Vector3 velocity;  // units per second, world space
  bool disabled = true;      // not flying
  bool setSpeed = false;     // the velocity of this flight has been set
  float life = 2.0f;         // seconds of flight
  float shootTime = 0.0f;    // game time at which this flight began, seconds
  bool goBackToQuiver = false;
  bool backAfterThisFlight = false;  // the current flight alone ends in the quiver
  engine::Vector3 quiverLocalPosition;
  engine::Vector3 quiverLocalRotation;  // Euler angles, degrees
  engine::Ref<engine::Transform> quiver;
  bool forOnce1 = false;
  bool forOnce2 = false;
  float directionSetting = 0.0f;  // vertical launch correction, from the camera's pitch
  // The aiming camera's pivot; replaced at set-up by the object named "CameraOffset".
  engine::Ref<engine::Transform> forRotAngle;
  bool arrowIns = true;
  std::shared_ptr<const engine::AudioClip> FireSound;

  // Starts a flight in the arrow's next step, from wherever it is then.
  void Shoot();
  // From now on every flight ends back in the quiver.
  void GoBackToQuiver();
  // The current flight ends back in the quiver; later ones stop where they are, as before.
  void returnAfterThisFlight();
  // Shot and not yet stopped: launching from where it is, or flying.
  bool inFlight() const;
  void arrowInsTrue();

  void setUp() override;
  void step() override;

 private:
  void takeAim();
  void fly();
  void holdBody();
};
