#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Prefetch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// Axes a rigid body may not move or turn along by itself; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

// Moves its object in the physics step (phase 3 of the frame).
//
// Physics moves (movePosition, moveRotation) are teleports that take effect at the next
// physics step, whatever the body's kind or constraints: freezing limits only what the body
// does by itself. The last move of a frame wins, and a step that applies a move does not also
// integrate velocity.
//
// Otherwise a body that is neither kinematic nor fully frozen falls under the world's gravity
// (when useGravity) and travels with its velocity, frozen axes held. It sweeps the first
// enabled solid box, sphere or capsule collider of its own object along its path: it comes to
// rest on what it meets if that is ground up to 45 degrees steep (terrain or other colliders),
// and slides along steeper surfaces, losing the velocity into them. There is no bounce, spin
// or push between bodies.
class Rigidbody : public Component {
 public:
  static void describe(ComponentTypeBuilder<Rigidbody>& t);

  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  bool isKinematic = false;
  bool useGravity = true;
  Vector3 velocity;  // metres per second, world space

  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }
  bool isFrozen(RigidbodyConstraints axes) const { return (constraints_ & axes) == axes; }

  // The body's pose: its object's world pose (moves still queued are not applied yet).
  Vector3 position() const;
  Quaternion rotation() const;
  void movePosition(Vector3 target);
  void moveRotation(Quaternion target);

  // For read-ahead through a Ref (ComponentType.h): the whole body.
  void prefetchForUse(int stage) const noexcept {
    if (stage == 0) {
      prefetchObject(this);
    }
  }

 private:
  friend class PhysicsWorld;

  // For content, which writes the flags as one number; unknown bits are logged and dropped.
  void setConstraintFlags(int flags);

  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::optional<Vector3> pendingPosition_;
  std::optional<Quaternion> pendingRotation_;
  std::size_t slot_ = 0;  // this body's place in the physics world's list
};

}  // namespace engine
