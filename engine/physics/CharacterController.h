#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Where a character controller's last move touched something; combine with |.
enum class CollisionFlags : int { None = 0, Sides = 1 << 0, Above = 1 << 1, Below = 1 << 2 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}

// An upright capsule that walks: move() slides it over the ground and along walls, climbs
// steps up to stepOffset and slopes up to slopeLimit, and moves its object's transform at once
// (not in the physics step). Ray casts meet it like any capsule collider; its own moves ignore
// colliders on its own object and its children, and triggers.
//
// A move runs in three passes, each a sweep of the capsule that slides along what it meets:
// up (the upward part of the move, plus stepOffset when the last move ended grounded and this
// one goes sideways), sideways (slopes steeper than slopeLimit count as walls), and down (the
// downward part plus the step taken; it stops on walkable ground, including the edge of a
// walkable top, and slides down steeper ground). A step that would end on ground too steep to walk
// is taken back and the sideways pass redone without it. Before moving, the capsule is pushed out
// of anything that overlaps it, such as a collider moved into it.
class CharacterController : public Collider {
 public:
  static void describe(ComponentTypeBuilder<CharacterController>& t);

  ShapeField<float> height = 2.0f;  // tip to tip, metres
  ShapeField<float> radius = 0.5f;  // metres
  ShapeField<Vector3> center =
      Vector3{0.0f, 1.0f, 0.0f};  // object space; the default stands on the position
  float slopeLimit = 45.0f;       // steepest walkable ground, degrees from level
  float stepOffset = 0.3f;        // highest step climbed without help, metres

  // Moves by displacement (metres, world space). A controller that is disabled or on an
  // inactive object does not move; neither does a displacement that is not finite (logged).
  CollisionFlags move(Vector3 displacement);
  // Whether the last move ended on ground under the capsule (touching, or within the gap the
  // controller keeps from surfaces).
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Travel of the last move divided by its frame time; zero in a frame of zero time.
  Vector3 velocity() const { return velocity_; }

 private:
  enum class Pass { Up, Side, Down };
  struct Slide {
    bool hit = false;
    bool firstHitWalkable = true;
  };

  Shape shape() const override;
  Slide slide(Vector3& offset, Vector3 motion, Pass pass) const;
  bool walkable(Vector3 normal) const;
  bool standsOn(const RaycastHit& hit) const;
  bool groundBelow(Vector3 offset) const;

  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace engine
