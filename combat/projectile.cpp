/*
 * Moves one arrow by its own arithmetic, without physics forces, from launch to the end of its
 * life. Shoot clears disabled; the next step then sets the velocity once, detaches the arrow from
 * its parent and moves it on until its time is up. The two return flags, as they stand at that
 * moment, decide whether it goes back to the quiver. Each step ends by matching the body and
 * collider to the parent the arrow then has.
 */
#include "combat/projectile.h"

#include "combat/PitchCorrection.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<projectile>();

constexpr float kSpeed = 20.0f;  // units per second

}  // namespace

void projectile::describe(engine::ComponentTypeBuilder<projectile>& t) {
  t.name("projectile")
      .field("life", &projectile::life)
      .field("forRotAngle", &projectile::forRotAngle)
      .field("arrowIns", &projectile::arrowIns)
      .field("FireSound", &projectile::FireSound)
      .operation("Shoot", &projectile::Shoot)
      .operation("GoBackToQuiver", &projectile::GoBackToQuiver)
      .operation("arrowInsTrue", &projectile::arrowInsTrue);
}

void projectile::Shoot() {
  disabled = false;
}

void projectile::GoBackToQuiver() {
  goBackToQuiver = true;
}

void projectile::returnAfterThisFlight() {
  backAfterThisFlight = true;
}

bool projectile::inFlight() const {
  return !disabled;
}

void projectile::arrowInsTrue() {
  arrowIns = true;
}

void projectile::setUp() {
  engine::Transform& t = transform();
  quiverLocalPosition = t.localPosition();
  quiverLocalRotation = t.localEulerAngles();
  quiver = t.parent();
  forOnce1 = true;
  forOnce2 = true;
  forRotAngle = &world().find("CameraOffset")->transform();
}

void projectile::step() {
  takeAim();
  if (!disabled) {
    fly();
  }
  // Runs after fly, so that a detach or a return made there switches the collider in the same
  // step.
  holdBody();
}

void projectile::takeAim() {
  // An empty result leaves directionSetting at its last value, which is 0 until a band first
  // matches.
  if (const auto correction = PitchCorrection::forPitch(forRotAngle->localEulerAngles().x)) {
    directionSetting = *correction;
  }
}

void projectile::fly() {
  engine::World& w = world();
  engine::Transform& t = transform();
  if (!setSpeed) {
    // Along the arrow's negative up axis; the vertical part is lifted by the arrow's height in
    // the hand and the pitch correction.
    const engine::Vector3 up = t.up();
    // Read before setParent(nullptr), while the local height is still relative to the parent. With
    // height 0.1 and correction -0.15 the lift is -0.05, which takes 0.05 * 20 = 1 unit per second
    // off the upward velocity.
    const float lift = t.localPosition().y + directionSetting;
    setSpeed = true;
    velocity = engine::Vector3{up.x, up.y - lift, up.z} * -kSpeed;
    t.setParent(nullptr);
    shootTime = w.time().time();
  }
  t.setPosition(t.position() + velocity * w.time().deltaTime());
  // The model's shaft lies along its up axis, a quarter turn off its forward axis.
  t.lookAt(t.position() + velocity);
  const engine::Vector3 turned = t.localEulerAngles();
  t.setLocalEulerAngles({turned.x - 90.0f, turned.y, turned.z});
  if (w.time().time() > shootTime + life) {
    disabled = true;
    // Makes the next flight compute a new velocity from the arrow's pose at that time.
    setSpeed = false;
    if (goBackToQuiver || backAfterThisFlight) {
      backAfterThisFlight = false;
      // The parent is set first because the saved position and angles are relative to the quiver.
      t.setParent(quiver.get());
      t.setLocalPosition(quiverLocalPosition);
      t.setLocalEulerAngles(quiverLocalRotation);
    }
  }
}

void projectile::holdBody() {
  engine::Ref<engine::Rigidbody> body = object().getComponent<engine::Rigidbody>();
  engine::Ref<engine::Collider> collider = object().getComponent<engine::Collider>();
  body->setConstraints(engine::RigidbodyConstraints::None);
  collider->setEnabled(false);
  if (transform().parent().empty()) {
    // Loose in the world: met by ray casts, but never moved by the physics.
    forOnce1 = false;
    collider->setEnabled(true);
    body->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    body->isKinematic = false;
  } else {
    object().getComponent<engine::Renderer>()->setEnabled(true);
  }
}
