/*
 * Keeps a body listed in its world's PhysicsWorld from construction to destruction, and checks
 * moves and constraint flags before storing them. Moves are only queued here, for PhysicsWorld to
 * apply as a friend class.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Rigidbody>();

}  // namespace

void Rigidbody::describe(ComponentTypeBuilder<Rigidbody>& t) {
  // constraints goes through a setter, unlike the plain fields, so that numbers from content are
  // masked before they are stored.
  t.name("Rigidbody")
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("velocity", &Rigidbody::velocity)
      .property("constraints", &Rigidbody::setConstraintFlags);
}

Rigidbody::Rigidbody() {
  PhysicsWorld::of(world()).addBody(*this);
}

// The queued moves and slot_ keep their defaults: a copy inherits no pending teleport and is added
// as a body of its own.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      velocity(other.velocity),
      constraints_(other.constraints_) {
  PhysicsWorld::of(world()).addBody(*this);
}

Rigidbody::~Rigidbody() {
  PhysicsWorld::of(world()).removeBody(*this);
}

Vector3 Rigidbody::position() const {
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::movePosition(Vector3 target) {
  // One NaN or infinite component rejects the whole target, and a move queued earlier stays
  // queued.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    world().log().write("Rigidbody.movePosition on \"" + object().path() +
                        "\": " + "the target is not a finite position; the move is ignored");
    return;
  }
  pendingPosition_ = target;
}

void Rigidbody::moveRotation(Quaternion target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z) ||
      !std::isfinite(target.w)) {
    world().log().write("Rigidbody.moveRotation on \"" + object().path() +
                        "\": " + "the target is not a finite rotation; the move is ignored");
    return;
  }
  // Stored at unit length: (0, 0, 0, 2) is queued as (0, 0, 0, 1).
  pendingRotation_ = target.normalized();
}

void Rigidbody::setConstraintFlags(int flags) {
  // FreezeAll covers bits 1 to 6, which is 126, so bit 0 counts as unknown: flags 113 are logged
  // and stored as 112, FreezeRotation.
  const int known = static_cast<int>(RigidbodyConstraints::FreezeAll);
  if ((flags & ~known) != 0) {
    world().log().write("Rigidbody on \"" + object().path() + "\": constraint flags " +
                        std::to_string(flags) + " hold unknown bits; they are ignored");
  }
  constraints_ = static_cast<RigidbodyConstraints>(flags & known);
}

}  // namespace engine
